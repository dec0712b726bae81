// Start-up of the whole program to its shown window, against the yardstick: a bare Qt window
// program (yardstick_window) started the same way in the same run. Each program is started
// afresh on the X server named by DISPLAY; the time runs from the start of the process to the
// mapping of its window, and the peak memory is the process's largest resident size until it is
// stopped, a moment after its window showed. Run it on an X server with no other clients:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_StartUp [--runs N] [--vemmit PATH]...
//       [--events N]...
//
// Each --vemmit names another build of the program to measure in the same run (the first is
// the one beside this benchmark). Each --events measures that number of events only, in place of
// the usual 0, 1,000, 10,000 and 100,000.
#include "EventDatabase.h"
#include "Exponent.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double ms = -1;
    double cpuMs = -1; // the process's own processor time until it was stopped
    double peakMB = -1;
};

class Screen {
public:
    bool open()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return false;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
        return true;
    }

    // Starts the program and waits for its window: the first map of a window that stays
    // mapped until the screen has been quiet for a while.
    Sample run(const QString &program, const std::vector<std::string> &extraEnvironment)
    {
        drain();
        std::vector<std::string> environment = extraEnvironment;
        for (char **e = environ; *e; ++e) {
            const std::string entry(*e);
            const std::string key = entry.substr(0, entry.find('=') + 1);
            if (std::none_of(extraEnvironment.begin(), extraEnvironment.end(),
                             [&](const std::string &x) { return x.rfind(key, 0) == 0; }))
                environment.push_back(entry);
        }
        std::vector<char *> envp;
        for (std::string &e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string path = program.toStdString();
        char *argv[] = {path.data(), nullptr};

        const Clock::time_point start = Clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            return {};

        std::map<xcb_window_t, Clock::time_point> mapped;
        Clock::time_point lastEvent = start;
        const int fd = xcb_get_file_descriptor(m_connection);
        for (;;) {
            const Clock::time_point now = Clock::now();
            if (!mapped.empty() && now - lastEvent > std::chrono::milliseconds(400))
                break;
            if (now - start > std::chrono::seconds(60))
                break;
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 50);
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                const Clock::time_point at = Clock::now();
                switch (event->response_type & 0x7f) {
                case XCB_MAP_NOTIFY: {
                    const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                    if (!map->override_redirect)
                        mapped.emplace(map->window, at);
                    lastEvent = at;
                    break;
                }
                case XCB_UNMAP_NOTIFY:
                    mapped.erase(reinterpret_cast<xcb_unmap_notify_event_t *>(event)->window);
                    lastEvent = at;
                    break;
                default:
                    break;
                }
                free(event);
            }
        }
        Sample sample;
        if (!mapped.empty()) {
            Clock::time_point first = mapped.begin()->second;
            for (const auto &[window, at] : mapped)
                first = std::min(first, at);
            sample.ms = std::chrono::duration<double, std::milli>(first - start).count();
        }
        kill(pid, SIGKILL);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        sample.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
        const auto ms = [](const timeval &t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
        sample.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
        return sample;
    }

private:
    void drain()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            free(event);
    }
    xcb_connection_t *m_connection = nullptr;
};

double best(const std::vector<double> &values)
{
    return values.empty() ? -1 : *std::min_element(values.begin(), values.end());
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? -1 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The spread of the samples around their median, as a fraction of it.
double spread(const std::vector<double> &values)
{
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    return values.empty() ? 0 : (*hi - *lo) / median(values);
}

void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString bin = QCoreApplication::applicationDirPath();
    int runs = 7;
    QStringList programs{bin + QStringLiteral("/vemmit")};
    std::vector<int> sizes;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--vemmit"))
            programs << QFileInfo(args[++i]).absoluteFilePath();
        else if (args[i] == QLatin1String("--events"))
            sizes.push_back(std::max(0, args[++i].toInt()));
    }
    if (sizes.empty())
        sizes = {0, 1000, 10000, 100000};
    Screen screen;
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !screen.open()) {
        std::fprintf(stderr, "bench_StartUp needs an X server: run it under xvfb-run -a\n");
        return 1;
    }

    QTemporaryDir dir;
    const QByteArray prefs = "X=-1\nY=-1\nW=450\nH=364\nShowOnStart=True\nAutoStart=True\nIdx=-1\nFuturePast=0\n"
                             "Filter=0\nBadge=True\nBadgeDays=2\nSound=Blow\nConfirmDeletes=True\n";
    for (int n : sizes) {
        const QString home = dir.path() + QStringLiteral("/%1").arg(n);
        QDir().mkpath(home + QStringLiteral("/data/Quembravolt"));
        makeEventDatabase(home + QStringLiteral("/data/Quembravolt/Quembravolt Vemmit.db"), n);
        writeFile(home + QStringLiteral("/config/Quembravolt/vemmit.prefs"), prefs);
    }

    // samples[program][events]; program 0 is the yardstick.
    QStringList all{bin + QStringLiteral("/yardstick_window")};
    all << programs;
    std::vector<std::map<int, std::vector<double>>> ms(static_cast<size_t>(all.size()));
    std::vector<std::map<int, std::vector<double>>> mb(static_cast<size_t>(all.size()));
    std::vector<std::map<int, std::vector<double>>> cpu(static_cast<size_t>(all.size()));
    int serial = 0;
    // Rounds interleave the programs and sizes, so a busy moment of the machine falls on all.
    for (int round = 0; round < runs; ++round) {
        for (int n : sizes) {
            for (int p = 0; p < all.size(); ++p) {
                const QString home = dir.path() + QStringLiteral("/%1").arg(n);
                const QString runtime = dir.path() + QStringLiteral("/run%1").arg(++serial);
                QDir().mkpath(runtime);
                QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                const Sample s =
                    screen.run(all[p], {"XDG_DATA_HOME=" + (home + "/data").toStdString(),
                                        "XDG_CONFIG_HOME=" + (home + "/config").toStdString(),
                                        "XDG_RUNTIME_DIR=" + runtime.toStdString(), "QT_QPA_PLATFORM=xcb"});
                if (s.ms < 0) {
                    std::fprintf(stderr, "%s showed no window\n", qPrintable(all[p]));
                    return 1;
                }
                ms[static_cast<size_t>(p)][n].push_back(s.ms);
                mb[static_cast<size_t>(p)][n].push_back(s.peakMB);
                cpu[static_cast<size_t>(p)][n].push_back(s.cpuMs);
            }
        }
    }

    std::printf("Start-up to the shown window over %d runs: the median and the best run, with the spread "
                "((max - min) / median); processor time of the process until it was stopped\n",
                runs);
    for (int p = 1; p < all.size(); ++p) {
        const auto &prog = ms[static_cast<size_t>(p)];
        const auto &yard = ms[0];
        std::printf("\n%s\n", qPrintable(all[p]));
        std::printf("%-7s %23s %23s %7s %7s %9s %11s %10s\n", "events", "bare window med/best", "vemmit med/best",
                    "ratio", "best", "cpu ratio", "peak", "bare peak");
        for (int n : sizes) {
            const double y = median(yard.at(n)), v = median(prog.at(n));
            std::printf(
                "%-7d %6.0f /%4.0f ms (%4.0f%%) %6.0f /%4.0f ms (%4.0f%%) %6.2fx %6.2fx %8.2fx %8.1f MB %7.1f MB\n", n,
                y, best(yard.at(n)), 100 * spread(yard.at(n)), v, best(prog.at(n)), 100 * spread(prog.at(n)), v / y,
                best(prog.at(n)) / best(yard.at(n)), median(cpu[static_cast<size_t>(p)].at(n)) / median(cpu[0].at(n)),
                median(mb[static_cast<size_t>(p)].at(n)), median(mb[0].at(n)));
        }
        // How the cost beyond an empty start grows: of the time to the window, and of the
        // processor time of all the program's threads, which counts the work that a reading
        // thread does while the window is being made and so is hidden from the time.
        const auto growth = [&](const std::map<int, std::vector<double>> &figures) {
            std::vector<std::pair<double, double>> points;
            const double base = figures.count(0) ? median(figures.at(0)) : 0;
            for (int n : {1000, 10000, 100000}) {
                if (figures.count(0) && figures.count(n) && median(figures.at(n)) - base > 0)
                    points.emplace_back(n, median(figures.at(n)) - base);
            }
            return points;
        };
        if (prog.count(100000))
            std::printf("goals: 10,000 <= 1.4x, 100,000 <= 3x; peak at 100,000 <= bare + 40 MB (here %+.1f MB)\n",
                        median(mb[static_cast<size_t>(p)].at(100000)) - median(mb[0].at(100000)));
        const auto timePoints = growth(prog);
        const auto cpuPoints = growth(cpu[static_cast<size_t>(p)]);
        if (timePoints.size() >= 2)
            std::printf("cost exponent beyond 0 events, 1,000 to 100,000 (1 = linear; from %zu sizes): time %.2f",
                        timePoints.size(), exponent(timePoints));
        if (timePoints.size() >= 2 && cpuPoints.size() >= 2)
            std::printf(", processor time %.2f (from %zu sizes)", exponent(cpuPoints), cpuPoints.size());
        if (timePoints.size() >= 2)
            std::printf("\n");
    }
    return 0;
}
