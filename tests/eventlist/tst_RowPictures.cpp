#include "TestSupport.h"

#include "EventDb.h"
#include "app/Pictures.h"
#include "eventlist/MainWindow.h"
#include "platform/Folders.h"

#include <QtTest>

// The list's row pictures with "clock18.png" missing. A process of its own: once a picture has
// been found, it stays loaded for the run.
class tst_RowPictures : public QObject {
    Q_OBJECT

private slots:
    // A fill looks for the missing picture once however many rows want it, and the next fill
    // looks for it again.
    void aMissingPictureIsLookedForOncePerFill()
    {
        int lookups = 0;
        Folders::setResourceLookupForTests([&](const QString &name) {
            if (name != QLatin1String("clock18.png"))
                return Folders::Resources() + QLatin1Char('/') + name;
            ++lookups;
            return Folders::Resources() + QStringLiteral("/missing/clock18.png");
        });
        EventDb db;
        EventDb::setToday(2026, 12, 17);
        for (int day = 1; day <= 3; ++day)
            EventDb::add(Date::FromFields(2027, 1, day), QStringLiteral("soon"));
        EventDb::add(Date::FromFields(2026, 1, 1), QStringLiteral("past"));
        MainWindow *w = MainWindow::Instance();
        QCOMPARE(lookups, 0);

        w->UpdateList(-1);
        QCOMPARE(lookups, 1);
        QCOMPARE(w->Listbox1->ListCount(), 4);
        QCOMPARE(w->Listbox1->RowPicture(0), check32());
        QCOMPARE(w->Listbox1->RowPicture(3), nullptr);
        w->UpdateList(-1);
        QCOMPARE(lookups, 2);

        Folders::setResourceLookupForTests({});
        w->Close();
        Clock::setFixedNow(std::nullopt);
    }
};

VEMMIT_TEST(tst_RowPictures)
#include "tst_RowPictures.moc"
