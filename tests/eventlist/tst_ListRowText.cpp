#include "TestSupport.h"

#include "EventDb.h"
#include "eventlist/MainWindow.h"
#include "platform/Fonts.h"
#include "platform/Listbox.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QFontMetrics>
#include <QtTest>

// What a row of the event list shows of a text that does not fit it.
class tst_ListRowText : public QObject {
    Q_OBJECT
private slots:
    // The distance under an old event wraps at narrow widths: what is drawn ends on the first
    // line, whole, and assistive technology still reads the whole distance.
    void distanceEndsOnAWholeLine_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("260") << 260;
        QTest::newRow("450") << 450;
        QTest::newRow("1000") << 1000;
    }
    void distanceEndsOnAWholeLine()
    {
        QFETCH(int, width);
        EventDb db;
        EventDb::setToday(2026, 12, 17);
        EventDb::add(Date::FromFields(2000, 1, 18), QStringLiteral("Graduation"));
        MainWindow *w = MainWindow::Instance();
        auto done = qScopeGuard([w] {
            w->Close();
            Clock::setFixedNow(std::nullopt);
        });
        w->UpdateList(-1);
        w->setWidth(width);
        w->setHeight(364);
        w->Show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QString distance = w->Listbox1->Cell(0, 1);
        QCOMPARE(distance, QStringLiteral("26 years 10 months 29 days ago"));

        // The distance's ink: the row drawn with it, against the row drawn without it.
        const QRect cell = w->Listbox1->visualRect(w->Listbox1->model()->index(0, 0));
        const QImage with = w->Listbox1->viewport()->grab(cell).toImage();
        w->Listbox1->setCell(0, 1, QString());
        const QImage without = w->Listbox1->viewport()->grab(cell).toImage();
        w->Listbox1->setCell(0, 1, distance);
        int lowest = -1;
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) {
                if (with.pixel(x, y) != without.pixel(x, y))
                    lowest = y;
            }
        }
        QVERIFY(lowest >= 0);
        QFont font = w->Listbox1->font();
        font.setPixelSize(12);
        // The first line's baseline is 35 below the row's top; nothing is drawn below its descent.
        QVERIFY2(lowest <= 35 + QFontMetrics(font).descent(), qPrintable(QString::number(lowest)));

        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(w->Listbox1);
        QVERIFY(list && list->tableInterface());
        QAccessibleInterface *first = list->tableInterface()->cellAt(0, 0);
        QVERIFY(first);
        QVERIFY(first->text(QAccessible::Name).endsWith(distance));
    }
};

VEMMIT_TEST(tst_ListRowText)
#include "tst_ListRowText.moc"
