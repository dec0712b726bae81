/*
 * Tests a wrapper around SQLite and its record sets, mostly on a real file in a temporary
 * directory. Before each test init makes a new directory, file and set of tables, so rows do not
 * carry over. A test writes through the wrapper and reads back through the same connection,
 * through a second one that sees only committed changes, or through SQLite's own C interface where
 * an independent answer is needed. Changes stay pending until Commit, and the error state
 * describes the latest call, so checks have to follow directly after the call they are about.
 */
#include "DamagedFile.h"
#include "EventTables.h"
#include "TestSupport.h"

#include "platform/Database.h"
#include "platform/Text.h"
#include "platform/Transaction.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <chrono>
#include <thread>

class tst_Database : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Database> m_db;

    QString path() const { return m_dir->path() + QStringLiteral("/events.db"); }
    // Makes the closed file's index say it is on another column of its table, as a half-written
    // schema change leaves it: its entries no longer match the rows.
    bool pointIndexAtAnotherColumn(const QString &index, const QString &column) const
    {
        sqlite3 *raw = nullptr;
        // The result is carried in done instead of returning early, so that the handle is closed
        // on every path, also after a failed open.
        bool done = sqlite3_open(QFile::encodeName(path()).constData(), &raw) == SQLITE_OK;
        // With writable_schema on, SQLite lets an UPDATE change the stored schema text. Only that
        // text changes: the index pages keep the values of the old column. One arg() call fills
        // both places marked %1.
        const QByteArray sql = QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = "
                                              "'CREATE INDEX %1 ON Dates (%2)' WHERE name = '%1'")
                                   .arg(index, column)
                                   .toUtf8();
        // An UPDATE that matches no row is still a success for SQLite, so the change count is what
        // shows that the index existed.
        done = done && sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
               sqlite3_changes(raw) == 1;
        sqlite3_close(raw);
        return done;
    }

    // Counts as the given connection sees the table, so the caller chooses whose view is tested. A
    // failed query gives -1, which no real count can equal.
    int countDates(Database &db)
    {
        auto rs = db.SQLSelect(QStringLiteral("SELECT count(*) FROM Dates"));
        return rs ? rs->IdxField(1).IntegerValue() : -1;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_db = std::make_unique<Database>();
        // The path has to be set before the file is created, and the new directory ensures that
        // nothing is there yet: CreateDatabaseFile refuses an existing file.
        m_db->setDatabaseFile(path());
        QVERIFY(m_db->CreateDatabaseFile());
        QVERIFY2(createEventTables(*m_db), qPrintable(m_db->ErrorMessage()));
    }

    void insertBindsEveryValue()
    {
        DatabaseRecord rec;
        // Larger than 2147483647, so a signed 32-bit integer anywhere on the way would spoil it.
        rec.Column(QStringLiteral("TotalSecs"), QStringLiteral("3822595200"));
        // Both kinds of quote, semicolons and a comment mark: the text comes back unchanged only
        // if it is bound as a value and not pasted into the statement.
        rec.Column(QStringLiteral("Description"), QStringLiteral("O'Brien's \"party\"; DROP TABLE Dates; --"));
        rec.Column(QStringLiteral("Notes"), QString());
        rec.Column(QStringLiteral("List"), QStringLiteral("Miscellaneous"));
        rec.Column(QStringLiteral("Alert"), QStringLiteral("3"));
        rec.BooleanColumn(QStringLiteral("WasAlerted"), false);
        m_db->InsertRecord(QStringLiteral("Dates"), rec);
        QVERIFY2(!m_db->Error(), qPrintable(m_db->ErrorMessage()));
        m_db->Commit();

        auto rs = m_db->SQLSelect(QStringLiteral("SELECT * FROM Dates WHERE ID = '1'"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Field(QStringLiteral("Description")).StringValue(),
                 QStringLiteral("O'Brien's \"party\"; DROP TABLE Dates; --"));
        // Text put into the numeric columns reads back as numbers, at full precision.
        QCOMPARE(rs->Field(QStringLiteral("TotalSecs")).DoubleValue(), 3822595200.0);
        // The text form must show all the digits, with no exponent and no decimal part.
        QCOMPARE(rs->Field(QStringLiteral("TotalSecs")).StringValue(), QStringLiteral("3822595200"));
        QCOMPARE(rs->Field(QStringLiteral("Alert")).IntegerValue(), 3);
        QCOMPARE(rs->Field(QStringLiteral("WasAlerted")).BooleanValue(), false);
        QCOMPARE(rs->Field(QStringLiteral("ID")).IntegerValue(), 1);
        rs->Edit();
        rs->Field(QStringLiteral("WasAlerted")).setBooleanValue(true);
        // No Update has run, so this reads the edited field itself: a boolean set on it has the
        // text form that BoolText gives.
        QCOMPARE(rs->Field(QStringLiteral("WasAlerted")).StringValue(), BoolText(true));
    }

    void changesWaitForCommit()
    {
        m_db->SQLExecute(QStringLiteral("INSERT INTO Dates (Description) VALUES (?)"), {QStringLiteral("a")});
        QVERIFY(!m_db->Error());
        // A second connection to the same file reads only what has been committed, so it sees 0
        // rows while the insert is pending.
        Database other;
        other.setDatabaseFile(path());
        QVERIFY(other.Connect());
        QCOMPARE(countDates(other), 0);
        // After the rollback the writing connection must count 0 as well, which shows that the row
        // is gone and not merely hidden from the other one.
        m_db->Rollback();
        QCOMPARE(countDates(*m_db), 0);

        m_db->SQLExecute(QStringLiteral("INSERT INTO Dates (Description) VALUES (?)"), {QStringLiteral("b")});
        m_db->Commit();
        QVERIFY(!m_db->Error());
        QCOMPARE(countDates(other), 1);
    }

    void transactionLastsOnlyWhenCommitted()
    {
        Database other;
        other.setDatabaseFile(path());
        QVERIFY(other.Connect());
        const QString insert = QStringLiteral("INSERT INTO Dates (Description) VALUES (?)");
        {
            // Left without a commit after a failed statement: the rows before it go too, and the
            // failure stays readable for the message after the scope.
            Transaction transaction(m_db.get());
            // This insert succeeds, so the later count of 0 proves that leaving the scope undid it
            // along with the failed statement.
            m_db->SQLExecute(insert, {QStringLiteral("a")});
            QVERIFY(!m_db->Error());
            m_db->SQLExecute(QStringLiteral("INSERT INTO Nowhere VALUES (1)"));
            QVERIFY(m_db->Error());
        }
        // Read after the scope has ended: the rollback done there is itself database work and must
        // not clear the message.
        QVERIFY(m_db->ErrorMessage().contains(QStringLiteral("no such table")));
        QCOMPARE(countDates(*m_db), 0);
        {
            Transaction transaction(m_db.get());
            m_db->SQLExecute(insert, {QStringLiteral("b")});
            QVERIFY(transaction.Commit());
        }
        QCOMPARE(countDates(other), 1);
        {
            // A commit that another program's reader refuses is reported and rolled back.
            other.SQLExecute(QStringLiteral("BEGIN"));
            // BEGIN alone takes no lock in SQLite. This read takes the shared lock, and the open
            // transaction keeps it, which is what stops the commit below.
            QCOMPARE(countDates(other), 1);
            Transaction transaction(m_db.get());
            m_db->SQLExecute(insert, {QStringLiteral("c")});
            QVERIFY(!transaction.Commit());
            // Checked before the scope ends, while the refused commit is still the latest call.
            QVERIFY(m_db->Locked());
        }
        // Ends the reader's transaction and so its lock. Both connections then count 1: "b" was
        // committed, "c" was rolled back.
        other.Rollback();
        QCOMPARE(countDates(*m_db), 1);
        QCOMPARE(countDates(other), 1);
    }

    void errorDescribesTheLastCallOnly()
    {
        // A statement that fails gives a null record set, so callers have to test the pointer
        // before they use it.
        QVERIFY(!m_db->SQLSelect(QStringLiteral("SELECT * FROM Nowhere")));
        QVERIFY(m_db->Error());
        // 1 is SQLITE_ERROR, SQLite's general code for a faulty statement.
        QCOMPARE(m_db->ErrorCode(), 1);
        QVERIFY(m_db->ErrorMessage().contains(QStringLiteral("no such table")));
        QVERIFY(m_db->SQLSelect(QStringLiteral("SELECT * FROM Dates")));
        // A call that succeeds clears the code and the message of the earlier failure.
        QVERIFY(!m_db->Error());
        QCOMPARE(m_db->ErrorMessage(), QString());
    }

    void editAndUpdate()
    {
        m_db->SQLExecute(QStringLiteral("INSERT INTO Dates (Description, WasAlerted) VALUES ('x', 0)"));
        m_db->Commit();
        auto rs = m_db->SQLSelect(QStringLiteral("SELECT * FROM Dates WHERE ID = '1'"));
        QVERIFY(rs && !rs->Eof());
        // The order is Edit, set the fields, Update, and then Commit, as an updated row is pending
        // like any other change.
        rs->Edit();
        QVERIFY(!m_db->Error());
        rs->Field(QStringLiteral("WasAlerted")).setBooleanValue(true);
        rs->Field(QStringLiteral("Description")).setStringValue(QStringLiteral("y'z"));
        rs->Update();
        QVERIFY2(!m_db->Error(), qPrintable(m_db->ErrorMessage()));
        m_db->Commit();
        // A new query, so the values come from the table and not from the record set that was
        // edited. The quote in "y'z" shows that Update copes with such text too.
        auto again = m_db->SQLSelect(QStringLiteral("SELECT * FROM Dates"));
        QCOMPARE(again->Field(QStringLiteral("Description")).StringValue(), QStringLiteral("y'z"));
        QCOMPARE(again->Field(QStringLiteral("WasAlerted")).BooleanValue(), true);
    }

    void editWithoutARowIsAnError()
    {
        auto rs = m_db->SQLSelect(QStringLiteral("SELECT * FROM Dates WHERE ID = '42'"));
        // A query that finds nothing still gives a record set, one that is at its end from the
        // start; the error comes only with Edit.
        QVERIFY(rs && rs->Eof());
        rs->Edit();
        QVERIFY(m_db->Error());
    }

    void updateOfAVanishedRowIsAnError()
    {
        m_db->SQLExecute(QStringLiteral("INSERT INTO Dates (Description) VALUES ('x')"));
        m_db->Commit();
        auto rs = m_db->SQLSelect(QStringLiteral("SELECT * FROM Dates WHERE ID = '1'"));
        // The row goes after rs has read it, so the record set still holds values for a row that
        // the table has lost.
        m_db->SQLExecute(QStringLiteral("DELETE FROM Dates WHERE ID = ?"), {1});
        m_db->Commit();
        rs->Edit();
        rs->Field(QStringLiteral("Description")).setStringValue(QStringLiteral("gone"));
        // To SQLite an UPDATE that matches no row is a success, so the wrapper has to notice the
        // missing row and report the error itself.
        rs->Update();
        QVERIFY(m_db->Error());
    }

    void updateWritesOnlyWhatChanged()
    {
        m_db->SQLExecute(QStringLiteral("INSERT INTO Dates (Description, Notes) VALUES ('a', 'old')"));
        m_db->Commit();
        // D is an alias, so Update has to write to Description, the column behind it.
        auto rs = m_db->SQLSelect(QStringLiteral("SELECT Description AS D, Notes, ID FROM Dates"));
        // Someone else changes the notes after our read.
        Database other;
        other.setDatabaseFile(path());
        QVERIFY(other.Connect());
        // rs still holds "old" for the notes. If Update wrote back every field it had read, this
        // change would be lost.
        other.SQLExecute(QStringLiteral("UPDATE Dates SET Notes = 'new'"));
        // SQLite lets one connection write at a time, so this change has to be committed before
        // our own update starts.
        other.Commit();
        other.Close();

        rs->Edit();
        rs->Field(QStringLiteral("D")).setStringValue(QStringLiteral("b"));
        rs->Update();
        QVERIFY2(!m_db->Error(), qPrintable(m_db->ErrorMessage()));
        m_db->Commit();
        auto again = m_db->SQLSelect(QStringLiteral("SELECT Description, Notes FROM Dates"));
        QCOMPARE(again->IdxField(1).StringValue(), QStringLiteral("b"));
        QCOMPARE(again->IdxField(2).StringValue(), QStringLiteral("new"));

        // An update that changes nothing still fails once the row is gone.
        m_db->SQLExecute(QStringLiteral("DELETE FROM Dates"));
        m_db->Commit();
        rs->Edit();
        rs->Update();
        QVERIFY(m_db->Error());
    }

    // The connection's LIKE (one of its own, for patterns longer than SQLite's takes) answers as
    // SQLite's own does.
    void likeAnswersAsSQLitesOwn_data()
    {
        // Both columns are QVariant so that a row can hold a text, a number or a null.
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<QVariant>("pattern");
        // Qt checks that a value put into a row has exactly the column's type. The parameters turn
        // each argument into a QVariant first, which plain << with a string would not do.
        const auto row = [](const char *name, const QVariant &text, const QVariant &pattern) {
            QTest::newRow(name) << text << pattern;
        };
        row("same", QStringLiteral("Hello"), QStringLiteral("Hello"));
        row("ASCII case", QStringLiteral("HELLO"), QStringLiteral("%ell%"));
        // The t matches T, but SQLite by default folds case only for ASCII letters, so the
        // accented letters differ and there is no match.
        row("other case only for ASCII", QStringLiteral("\u00e9t\u00e9"), QStringLiteral("\u00c9T\u00c9"));
        row("sharp s", QStringLiteral("Stra\u00dfe"), QStringLiteral("%SS%"));
        row("one character", QStringLiteral("abc"), QStringLiteral("a_c"));
        row("one character, none there", QStringLiteral("ac"), QStringLiteral("a_c"));
        // Each underscore has to take one whole character, here three bytes in UTF-8; counting
        // bytes would fail.
        row("one character of three bytes", QStringLiteral("\u65e5\u672c\u8a9e"), QStringLiteral("__\u8a9e"));
        // This character is two units in UTF-16 and four bytes in UTF-8, yet a single underscore
        // must cover it.
        row("one character outside the BMP", QStringLiteral("a\U0001F600b"), QStringLiteral("a_b"));
        row("runs in order", QStringLiteral("mississippi"), QStringLiteral("%iss%ipp%"));
        // After "ipp" only "i" is left of the text, so "iss" cannot follow and there is no match.
        row("runs out of order", QStringLiteral("mississippi"), QStringLiteral("%ipp%iss%"));
        // Matches within "issis": "is", then "s" for the underscore, then "is". The percent signs
        // take the "m" before and the "sippi" after.
        row("run and one", QStringLiteral("mississippi"), QStringLiteral("%is_is%"));
        row("two runs together", QStringLiteral("ab"), QStringLiteral("a%%b"));
        // The text is empty but not null, and the underscore demands one character, so there is no
        // match.
        row("at least one", QStringLiteral(""), QStringLiteral("%_%"));
        row("empty and empty", QStringLiteral(""), QStringLiteral(""));
        row("empty pattern", QStringLiteral("x"), QStringLiteral(""));
        row("run matches empty", QStringLiteral(""), QStringLiteral("%"));
        // Without an ESCAPE clause the backslash stands for itself. The text has none, so there is
        // no match.
        row("backslash is no escape", QStringLiteral("a%c"), QStringLiteral("a\\%c"));
        row("new line is a character", QStringLiteral("ab\ncd"), QStringLiteral("ab_cd"));
        row("prefix", QStringLiteral("abc"), QStringLiteral("AB%"));
        row("suffix, not there", QStringLiteral("abc"), QStringLiteral("%B"));
        row("a number", 12345, QStringLiteral("%34%"));
        row("null text", QVariant(), QStringLiteral("%"));
        row("null pattern", QStringLiteral("x"), QVariant());
    }
    void likeAnswersAsSQLitesOwn()
    {
        QFETCH(QVariant, text);
        QFETCH(QVariant, pattern);
        // LIKE gives NULL when either side is null. coalesce turns that into -1, so match (1), no
        // match (0) and null stay distinct when read as integers.
        const QString sql = QStringLiteral("SELECT coalesce(? LIKE ?, -1)");
        auto rs = m_db->SQLSelect(sql, {text, pattern});
        QVERIFY2(rs, qPrintable(m_db->ErrorMessage()));
        const int ours = rs->IdxField(1).IntegerValue();

        // A plain in-memory connection, opened without the wrapper, still has SQLite's built-in
        // LIKE. It supplies the expected answer, which is why the rows need no column for it.
        sqlite3 *own = nullptr;
        QCOMPARE(sqlite3_open(":memory:", &own), SQLITE_OK);
        sqlite3_stmt *stmt = nullptr;
        QCOMPARE(sqlite3_prepare_v2(own, sql.toUtf8().constData(), -1, &stmt, nullptr), SQLITE_OK);
        int index = 1;
        for (const QVariant &value : {text, pattern}) {
            // Null is tested first, as it would otherwise fall through to being bound as text.
            // SQLITE_TRANSIENT makes SQLite copy the text at once, which is needed because the
            // UTF-8 bytes are a temporary that is gone after the call.
            if (value.isNull())
                sqlite3_bind_null(stmt, index);
            else if (value.typeId() == QMetaType::Int)
                sqlite3_bind_int(stmt, index, value.toInt());
            else
                sqlite3_bind_text(stmt, index, value.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
            ++index;
        }
        QCOMPARE(sqlite3_step(stmt), SQLITE_ROW);
        // Read before the statement is finalized, as its columns are gone afterwards. The
        // statement in turn goes before the connection, which sqlite3_close would otherwise refuse
        // to close.
        const int sqlites = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        sqlite3_close(own);
        QCOMPARE(ours, sqlites);
    }

    void createRefusesAnExistingFile()
    {
        Database db;
        db.setDatabaseFile(path());
        // init has already made a file at this path.
        QVERIFY(!db.CreateDatabaseFile());
        QVERIFY(db.Error());
    }

    void recordSetMoves()
    {
        for (const char *d : {"a", "b", "c"})
            m_db->SQLExecute(QStringLiteral("INSERT INTO Dates (Description) VALUES (?)"), {QString::fromLatin1(d)});
        m_db->Commit();
        auto rs = m_db->SQLSelect(QStringLiteral("SELECT * FROM Dates"));
        QString seen;
        for (; !rs->Eof(); rs->MoveNext())
            seen += rs->Field(QStringLiteral("Description")).StringValue();
        rs->MoveNext(); // past the end stays at the end
        QVERIFY(rs->Eof());
        // At the end there is no current row, and a field then reads as empty text.
        QCOMPARE(rs->Field(QStringLiteral("Description")).StringValue(), QString());
        rs->MoveFirst();
        seen += rs->Field(QStringLiteral("Description")).StringValue();
        // "abc" comes from the walk and the last "a" from the return to the first row; the move
        // past the end added nothing.
        QCOMPARE(seen, QStringLiteral("abca"));
        // The count covers the whole result, wherever the current row is.
        QCOMPARE(rs->RecordCount(), 3);
    }

    // A result longer than what is read ahead is walked from the file: every row once, in order,
    // read as a short result reads it; rows marked during the walk stay marked; the walk can go
    // back to the start; and once it ends no lock keeps another connection from writing.
    void longResultIsWalkedFromTheFile()
    {
        const int rows = 1000;
        // Row i mixes kinds of value on purpose. For i = 3 the alert is the text "3 days", which
        // must read as the integer 3, and WasAlerted is "0". For i = 4 the alert is the number 4
        // and WasAlerted is "true".
        for (int i = 0; i < rows; ++i)
            m_db->SQLExecute(QStringLiteral("INSERT INTO Dates (TotalSecs, Description, Alert, WasAlerted) "
                                            "VALUES (?, ?, ?, ?)"),
                             {i * 86400.0, QStringLiteral("event %1").arg(i),
                              i % 2 ? QVariant(QStringLiteral("3 days")) : QVariant(i), i % 3 ? "true" : "0"});
        m_db->Commit();

        auto rs = m_db->SQLSelect(QStringLiteral("SELECT * FROM Dates"));
        QVERIFY(rs);
        int seen = 0;
        for (; !rs->Eof(); rs->MoveNext(), ++seen) {
            // The name is in lower case here, while the column is Description: fields are found
            // whatever the case.
            QCOMPARE(rs->Field(QStringLiteral("description")).StringValue(), QStringLiteral("event %1").arg(seen));
            QCOMPARE(rs->Field(QStringLiteral("TotalSecs")).DoubleValue(), seen * 86400.0);
            QCOMPARE(rs->Field(QStringLiteral("TotalSecs")).StringValue(), Str(seen * 86400.0));
            QCOMPARE(rs->Field(QStringLiteral("Alert")).IntegerValue(), seen % 2 ? 3 : seen);
            QCOMPARE(rs->Field(QStringLiteral("WasAlerted")).BooleanValue(), seen % 3 != 0);
            // Holds for the marked rows too, as the mark is set only after this check.
            QVERIFY(rs->Field(QStringLiteral("Notes")).IsNull());
            // Marks rows 0, 100 and so on up to 900, ten in all, which is the rows / 100 expected
            // below.
            if (seen % 100 == 0) {
                rs->Edit();
                QVERIFY(!m_db->Error());
                rs->Field(QStringLiteral("Notes")).setStringValue(QStringLiteral("marked"));
                QCOMPARE(rs->Field(QStringLiteral("Notes")).StringValue(), QStringLiteral("marked"));
                rs->Update();
                QVERIFY2(!m_db->Error(), qPrintable(m_db->ErrorMessage()));
                // Commits while the walk is still under way: the open read must neither block the
                // commit nor lose its place.
                m_db->Commit();
                QVERIFY(!m_db->Error());
            }
        }
        QCOMPARE(seen, rows);

        Database other;
        other.setDatabaseFile(path());
        QVERIFY(other.Connect());
        auto marked = other.SQLSelect(QStringLiteral("SELECT count(*) FROM Dates WHERE Notes = 'marked'"));
        QCOMPARE(marked->IdxField(1).IntegerValue(), rows / 100);
        // Row "event 0" has ID 1. The change succeeds only if the finished walk has let go of its
        // read lock.
        other.SQLExecute(QStringLiteral("UPDATE Dates SET Description = 'changed' WHERE ID = 1"));
        other.Commit();
        QVERIFY2(!other.Error(), qPrintable(other.ErrorMessage()));
        other.Close();

        rs->MoveFirst();
        // The new text was written after the walk had ended, so going back to the start must read
        // the file again instead of showing remembered rows.
        QCOMPARE(rs->Field(QStringLiteral("Description")).StringValue(), QStringLiteral("changed"));
        QCOMPARE(rs->RecordCount(), rows);
        rs->MoveLast();
        QCOMPARE(rs->Field(QStringLiteral("Description")).StringValue(), QStringLiteral("event %1").arg(rows - 1));
        rs->MovePrevious();
        // From the last row, "event 999", one step back gives "event 998".
        QCOMPARE(rs->Field(QStringLiteral("Description")).StringValue(), QStringLiteral("event %1").arg(rows - 2));
    }

    void connectRefusesWhatIsNotADatabase()
    {
        const QString junkPath = m_dir->path() + QStringLiteral("/junk.db");
        QFile junk(junkPath);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // The file is long enough to hold a header, but it does not start with the signature that
        // SQLite looks for.
        junk.write(QByteArray(2048, 'x'));
        junk.close();
        Database db;
        db.setDatabaseFile(junkPath);
        QVERIFY(!db.Connect());
        // 26 is SQLITE_NOTADB.
        QCOMPARE(db.ErrorCode(), 26);
        QCOMPARE(db.ErrorMessage(), QStringLiteral("file is not a database"));

        db.setDatabaseFile(m_dir->path() + QStringLiteral("/missing.db"));
        QVERIFY(!db.Connect());
        QVERIFY(db.Error());
        // A plain sqlite3_open would create a missing file once it is used; Connect must fail and
        // leave nothing behind.
        QVERIFY(!QFile::exists(m_dir->path() + QStringLiteral("/missing.db")));
    }

    // Once SQLite has found the file damaged, by a read or by a change, no later change reaches
    // it in that run: its bytes stay as they were, for the user to save what is in them.
    void damagedFileTakesNoMoreChanges_data()
    {
        // The text is a label and a switch at once: its beginning picks what gets damaged, and its
        // end picks whether a read or a change comes upon it.
        QTest::addColumn<QString>("damage");
        // An insert goes to the last page; a walk of the events meets a page in the middle.
        QTest::newRow("a read finds it") << "page 10 from the end, read";
        QTest::newRow("a change finds it") << "last page, changed";
        // An index that no longer matches its table: SQLite itself refuses to commit after a
        // damaged page, but would commit a change pending as a delete finds the index damaged.
        QTest::newRow("a change finds a damaged index") << "index, deleted from";
    }
    void damagedFileTakesNoMoreChanges()
    {
        QFETCH(QString, damage);
        const bool byIndex = damage.startsWith(QLatin1String("index"));
        // The index has to exist before the file is closed, as its definition is altered in the
        // closed file.
        if (byIndex)
            m_db->SQLExecute(QStringLiteral("CREATE INDEX ByNotes ON Dates (Notes)"));
        QVERIFY2(addManyEvents(*m_db, 3000), qPrintable(m_db->ErrorMessage()));
        // Closed first, so that all the rows are in the file and no connection holds its own view
        // of the pages while they are damaged.
        m_db->Close();
        if (byIndex)
            QVERIFY(pointIndexAtAnotherColumn(QStringLiteral("ByNotes"), QStringLiteral("Description")));
        else
            QVERIFY(damagePage(path(), damage.startsWith(QLatin1String("last")) ? 0 : 10));
        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Taken after the damage, since the damaged bytes are the ones that have to stay as they
        // are.
        const QByteArray before = file.readAll();

        Database db;
        db.setDatabaseFile(path());
        QVERIFY(db.Connect());
        // A change is pending as the damage is found: it is never committed.
        db.SQLExecute(QStringLiteral("INSERT INTO List (Name) VALUES ('Work')"));
        QVERIFY(!db.Error());
        if (byIndex) {
            // A delete also has to remove the row's entry from the index. SQLite looks for it by
            // the description, as the altered schema says, but the entries hold the notes, so it
            // finds none and reports damage.
            db.SQLExecute(QStringLiteral("DELETE FROM Dates WHERE ID = 1"));
        } else if (damage.endsWith(QLatin1String("changed"))) {
            db.SQLExecute(QStringLiteral("INSERT INTO Dates (Description) VALUES ('one more')"));
        } else {
            auto rs = db.SQLSelect(QStringLiteral("SELECT * FROM Dates"));
            // The query itself succeeds, as the damaged page lies further on; the error turns up
            // during the walk, which then has to reach Eof instead of looping.
            QVERIFY(rs);
            while (!rs->Eof())
                rs->MoveNext();
        }
        // 11 is SQLITE_CORRUPT.
        QCOMPARE(db.ErrorCode(), 11);
        db.Commit();
        // The commit is refused for the same reason, so the pending 'Work' row does not reach the
        // file.
        QCOMPARE(db.ErrorCode(), 11);
        db.Rollback();

        // The table the damage is not in takes no change either, and says why.
        db.SQLExecute(QStringLiteral("INSERT INTO List (Name) VALUES ('Home')"));
        QCOMPARE(db.ErrorCode(), 11);
        QCOMPARE(db.ErrorMessage(), QStringLiteral("database disk image is malformed"));
        db.Commit();
        // Closed before the comparison, so that anything closing might write would show up in it.
        db.Close();
        // The first readAll left the position at the end of the file.
        QVERIFY(file.seek(0));
        QVERIFY(file.readAll() == before);
    }

    void briefLockAtOpenIsWaitedOut()
    {
        // Another program (a backup, a sync) holds the whole file for a moment as we open it.
        sqlite3 *holder = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path()).constData(), &holder), SQLITE_OK);
        // An exclusive lock, so until it ends another connection cannot even read the file.
        QCOMPARE(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        // The lock ends from a second thread about 300 milliseconds later, because this thread is
        // waiting inside Connect by then.
        std::thread release([holder] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
        });
        Database db;
        db.setDatabaseFile(path());
        // Kept in a variable and checked only after the join: a failing QVERIFY returns at once,
        // and destroying a thread that has not been joined ends the whole program.
        const bool connected = db.Connect();
        release.join();
        // Closed after the join, as the thread uses this connection until it finishes.
        sqlite3_close(holder);
        QVERIFY2(connected, qPrintable(db.ErrorMessage()));
        QCOMPARE(countDates(db), 0);
    }
};

VEMMIT_TEST(tst_Database)
#include "tst_Database.moc"
