#include "TestSupport.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QElapsedTimer>

namespace TestSupport {

std::vector<std::pair<QString, Factory>> &registry()
{
    static std::vector<std::pair<QString, Factory>> tests;
    return tests;
}

Registration::Registration(const char *name, Factory factory)
{
    registry().emplace_back(QString::fromLatin1(name), std::move(factory));
}

void answerNextModal(std::function<void(QWidget *)> answer, int timeoutMs)
{
    auto *timer = new QTimer(qApp);
    auto *elapsed = new QElapsedTimer;
    elapsed->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, elapsed, answer, timeoutMs] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            delete elapsed;
            answer(modal);
        } else if (elapsed->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            delete elapsed;
        }
    });
    timer->start();
}

}  // namespace TestSupport
