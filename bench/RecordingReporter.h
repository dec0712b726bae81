#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <map>
#include <set>
#include <string>
#include <vector>

// Keeps each benchmark's time (the median when repeated) for the summary.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            const double value = run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMillisecond   ? 1.0
                                                              : run.time_unit == benchmark::kMicrosecond ? 1e-3
                                                              : run.time_unit == benchmark::kNanosecond  ? 1e-6
                                                                                                         : 1e3);
            // A median outranks single repetitions of the same benchmark.
            const std::string name = run.run_name.str();
            if (median || !medians.count(name))
                ms[name] = value;
            if (median)
                medians.insert(name);
        }
    }

private:
    std::set<std::string> medians;
};

// Runs the benchmarks named on the command line in `home` (never the user's files), offscreen
// unless a platform is set, then prints `summary` of the times kept.
inline int RunBenchmarks(int argc, char **argv, const QTemporaryDir &home,
                         void (*summary)(const std::map<std::string, double> &))
{
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    summary(reporter.ms);
    return 0;
}
