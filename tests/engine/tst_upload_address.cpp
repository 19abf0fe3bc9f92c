#include "engine/UploadAddress.h"

#include <QTest>

// The upload address a study writes, and the WebDAV folder and user the
// battery makes of it.
class UploadAddressTest : public QObject
{
    Q_OBJECT

private slots:
    void addresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("folder"); // empty: refused
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("fault"); // a part of why it is refused
        const QString notAnAddress = QStringLiteral("не адрес папки WebDAV");
        QTest::newRow("share link") << "https://cloud.uni.example/s/k3Xw9PqT2mZ4rYa" << ""
                                    << "https://cloud.uni.example/public.php/webdav/" << "k3Xw9PqT2mZ4rYa" << "";
        QTest::newRow("share link with index.php, in a subfolder, with a password")
            << "https://uni.example/cloud/index.php/s/k3Xw9PqT2mZ4rYa/" << "p w"
            << "https://uni.example/cloud/public.php/webdav/" << "k3Xw9PqT2mZ4rYa" << "";
        QTest::newRow("newer public address with a password")
            << "https://cloud.uni.example/public.php/dav/files/k3Xw9PqT2mZ4rYa/" << "pw"
            << "https://cloud.uni.example/public.php/dav/files/k3Xw9PqT2mZ4rYa/" << "anonymous" << "";
        QTest::newRow("WebDAV folder without the last slash, a user and a port")
            << "HTTPS://study@dav.uni.example:8443/results" << "pw" << "https://dav.uni.example:8443/results/"
            << "study" << "";
        QTest::newRow("plain http on this computer") << "http://127.0.0.1:8080/s/abc" << ""
                                                     << "http://127.0.0.1:8080/public.php/webdav/" << "abc" << "";
        QTest::newRow("plain http elsewhere") << "http://cloud.uni.example/s/abc" << "" << "" << ""
                                              << "только по защищённому соединению";
        QTest::newRow("plain http to a name starting with 127")
            << "http://127.0.0.1.example/s/abc" << "" << "" << "" << "только по защищённому соединению";
        QTest::newRow("plain http to a name of four numbers") << "http://127.0.0.808/s/abc" << "" << "" << ""
                                                              << "только по защищённому соединению";
        QTest::newRow("plain http, a number with a leading zero") << "http://127.080.80.0/s/abc" << "" << "" << ""
                                                                  << "только по защищённому соединению";
        QTest::newRow("password in the address") << "https://u:secret@dav.uni.example/in/" << "" << "" << ""
                                                 << "upload_password";
        QTest::newRow("ftp") << "ftp://dav.uni.example/in/" << "" << "" << "" << notAnAddress;
        QTest::newRow("with a query") << "https://cloud.uni.example/s/abc?dir=/" << "" << "" << "" << notAnAddress;
    }

    void addresses()
    {
        QFETCH(QString, url);
        QFETCH(QString, password);
        QFETCH(QString, folder);
        QFETCH(QString, user);
        QFETCH(QString, fault);
        const QString found = uploadUrlFault(url);
        if (folder.isEmpty()) {
            QVERIFY2(!fault.isEmpty() && found.contains(fault), qPrintable(found));
            return;
        }
        QCOMPARE(found, QString());
        const UploadAddress address = uploadAddress(url, password);
        QCOMPARE(address.folder.toString(), folder);
        QCOMPARE(address.user, user);
        QCOMPARE(address.password, password);
    }
};

QTEST_GUILESS_MAIN(UploadAddressTest)
#include "tst_upload_address.moc"
