#pragma once

class Database;

// The changes made through a database while this object lives are one transaction: Commit makes
// them last, and leaving the scope without a commit (a failure, an early return) rolls them back,
// so no path can leave the file's write lock held or a half-made change pending for a later
// command's commit. The rollback keeps the database's error, so the failure can still be reported
// after the scope ends.
class Transaction {
public:
    explicit Transaction(Database *db) : m_db(db) {}
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // True when the changes are in the file; false with the database's error set (the changes
    // are then rolled back as the scope ends).
    bool Commit();

private:
    Database *m_db;
    bool m_committed = false;
};
