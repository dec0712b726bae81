/*
 * This checks how ShowURLTarget turns typed text into a URL: text without a scheme gets https,
 * while web and mail addresses stay as they are. Results are compared fully encoded, so a blank
 * shows as %20.
 */
#include "TestSupport.h"

#include "platform/ShowURL.h"

#include <QtTest>

class tst_ShowURL : public QObject {
    Q_OBJECT

private slots:
    void target_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url");
        QTest::newRow("bare host name") << "www.quembravolt.example"
                                        << "https://www.quembravolt.example";
        QTest::newRow("host and path") << "example.org/a b"
                                       << "https://example.org/a%20b";
        // The colon alone cannot decide what is a scheme: "localhost:8080" is a host with its
        // port, yet "mailto:42" below also has digits after the colon and must remain a mail
        // address.
        QTest::newRow("host and port is no scheme") << "localhost:8080/x"
                                                    << "https://localhost:8080/x";
        QTest::newRow("web address kept") << "http://example.org/"
                                          << "http://example.org/";
        QTest::newRow("mail address") << "mailto:support@quembravolt.example"
                                      << "mailto:support@quembravolt.example";
        QTest::newRow("mail address starting with digits") << "mailto:42@example.org"
                                                           << "mailto:42@example.org";
    }
    void target()
    {
        QFETCH(QString, text);
        QTEST(ShowURLTarget(text).toString(QUrl::FullyEncoded), "url");
    }
};

VEMMIT_TEST(tst_ShowURL)
#include "tst_ShowURL.moc"
