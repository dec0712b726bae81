// Long texts where a user can put them: a text pasted into the search field and Down pressed, an
// alert window's notes drawn, and a note put into the add/edit window's notes area, each at
// three lengths of a text without spaces or line breaks. The yardstick, run in the same process,
// is one measure of the whole text's width (Qt shaping every character once). The end of the run
// prints each cost's ratio to the yardstick and how it grows with the length.
#include "Exponent.h"
#include "RecordingReporter.h"
#include "controls/QxSearchField.h"
#include "platform/Label.h"
#include "platform/TextArea.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

QString textOf(qsizetype length)
{
    QString text;
    text.reserve(length);
    for (qsizetype i = 0; i < length; ++i)
        text += QChar(char16_t(u'a' + (i * 7) % 26));
    return text;
}

void BM_MeasureText(benchmark::State &state)
{
    const QString text = textOf(state.range(0));
    const QFontMetricsF metrics(QApplication::font());
    for (auto _ : state)
        benchmark::DoNotOptimize(metrics.horizontalAdvance(text));
}

// Paste into the main window's field (its design size, arrow and cancel button), then Down: the
// caret goes to the end and the view follows it; each step is drawn.
void BM_SearchFieldPasteDown(benchmark::State &state)
{
    QGuiApplication::clipboard()->setText(textOf(state.range(0)));
    for (auto _ : state) {
        QWidget window;
        window.resize(260, 60);
        auto *field = new QxSearchField(&window);
        field->setGeometry(10, 10, 172, 26);
        field->HasMenu = true;
        field->HasCancelButton = true;
        field->OpenControl();
        window.show();
        field->SetFocus();
        field->_EditPaste_Action();
        field->grab();
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(field, &down);
        field->grab();
    }
}

// The alert window's notes label (its size and font), shown with the notes.
void BM_AlertNotes(benchmark::State &state)
{
    const QString notes = textOf(state.range(0));
    for (auto _ : state) {
        Label label;
        label.setMultiline(true);
        label.setTextFont(QStringLiteral("SmallSystem"));
        label.resize(305, 54);
        label.setText(notes);
        label.grab();
    }
}

// The add/edit window's notes area (its size and scroll bars), given the note and drawn, as
// opening an event for editing does.
void BM_EditNotes(benchmark::State &state)
{
    const QString notes = textOf(state.range(0));
    for (auto _ : state) {
        TextArea area;
        area.resize(295, 100);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setText(notes);
        area.grab();
    }
}

void printSummary(const std::map<std::string, double> &ms)
{
    const auto at = [&](const std::string &name, int length) {
        const auto it = ms.find(name + "/" + std::to_string(length));
        return it == ms.end() ? -1.0 : it->second;
    };
    std::printf("\n%-26s %10s %10s %8s\n", "figure", "length", "time", "ratio");
    for (const char *name : {"BM_SearchFieldPasteDown", "BM_AlertNotes", "BM_EditNotes"}) {
        std::vector<std::pair<double, double>> points;
        for (int length : {10000, 20000, 100000, 1000000}) {
            const double t = at(name, length), yardstick = at("BM_MeasureText", length);
            if (t <= 0)
                continue;
            points.emplace_back(length, t);
            std::printf("%-26s %10d %7.2f ms %7.2fx\n", name + 3, length, t, yardstick > 0 ? t / yardstick : 0.0);
        }
        if (points.size() >= 2)
            std::printf("%-26s cost exponent over the length (1 = linear): %.2f\n", name + 3, exponent(points));
    }
    std::printf("ratio: to one measure of the whole text's width in the same run\n");
}

} // namespace

BENCHMARK(BM_MeasureText)->Arg(10000)->Arg(20000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchFieldPasteDown)->Arg(10000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlertNotes)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditNotes)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QTemporaryDir home;
    return RunBenchmarks(argc, argv, home, printSummary);
}
