// The account screens in the main window, offscreen: log in "X", new password "X1", sign up
// "X2" and confirmation "X3". Their checks of what the user typed, one table per screen, and
// the whole way of a new user against the local server over loopback: sign up, the code from
// the server, confirmation, log in, a wrong password, and a restart that logs in again from the
// keyring alone.

#include "common/passwordstore.h"
#include "common/sessiontoken.h"
#include "net/udmhttp.h"
#include "net/udprequests.h"
#include "protocol/session.h"
#include "screens/account/uframeX.h"
#include "screens/account/uframeX1.h"
#include "screens/account/uframeX2.h"
#include "screens/account/uframeX3.h"
#include "servedfixture.h"
#include "ui/cornerbutton.h"
#include "ui/roundrect.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using shelltest::Shell;
using shelltest::tap;
using shelltest::toastShown;
using shelltest::type;

namespace {

// The reason under the fields, empty while hidden.
QString reasonShown(QWidget *page)
{
    auto *reason = page->findChild<QLabel *>(QStringLiteral("Reason"));
    return reason && reason->isVisible() ? reason->text() : QString();
}

int requestsWaiting() { return numberedRequests().queued() + (numberedRequests().inFlight() >= 0 ? 1 : 0); }

} // namespace

class TstFrameX : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        numberedRequests().reset();
        SetSessionToken(QString());
    }

    void logInChecks_data();
    void logInChecks();
    void signUpChecks_data();
    void signUpChecks();
    void confirmNeedsSevenCharacters_data();
    void confirmNeedsSevenCharacters();
    void newPasswordSendsTheTypedAddress();
    void passwordShowsWhileToggled();
    void signUpLinkFollowsTheProfile();
    void openMenuFollowsTheProfile();
    void newUserAgainstTheLocalServer();
    void screenshots();
};

// Log in: an empty field does nothing; a password outside 6 to 12 characters (after trimming)
// is refused with text 156 as a toast and under the fields, and nothing is stored or sent.
void TstFrameX::logInChecks_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("sent");
    QTest::newRow("empty e-mail") << ""
                                  << "secret1"
                                  << "" << false;
    QTest::newRow("empty password") << "a@b.nl"
                                    << ""
                                    << "" << false;
    QTest::newRow("blank password") << "a@b.nl"
                                    << "   "
                                    << "" << false;
    QTest::newRow("5 characters") << "a@b.nl"
                                  << "abcde"
                                  << "156" << false;
    QTest::newRow("13 characters") << "a@b.nl"
                                   << "abcdefghijklm"
                                   << "156" << false;
    QTest::newRow("6 characters") << "a@b.nl"
                                  << "abcdef"
                                  << "" << true;
    QTest::newRow("12 characters") << "a@b.nl"
                                   << "abcdefghijkl"
                                   << "" << true;
    QTest::newRow("spaces around 6") << " a@b.nl "
                                     << "  abcdef  "
                                     << "" << true;
    QTest::newRow("spaces around 5") << "a@b.nl"
                                     << "  abcde  "
                                     << "156" << false;
}

void TstFrameX::logInChecks()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, refusal);
    QFETCH(bool, sent);
    Shell shell;
    shell.go("X");
    auto *page = shell.find<TFrameX>("TFrameX");
    QVERIFY(page);
    profile.email = "old@b.nl";
    profile.password.clear();
    type(page->Edit2, email);
    type(page->edit3, password);
    QVERIFY(tap(page->CornerButton6));
    QCOMPARE(toastShown(shell), refusal);
    QCOMPARE(reasonShown(page), refusal);
    QCOMPARE(requestsWaiting(), sent ? 1 : 0);
    QCOMPARE(profile.email, sent ? email.trimmed() : QStringLiteral("old@b.nl"));
    QCOMPARE(profile.password, sent ? password.trimmed() : QString());
    // Enter in the password field logs in as well.
    if (sent) {
        numberedRequests().reset();
        QTest::keyClick(page->edit3, Qt::Key_Return);
        QCOMPARE(requestsWaiting(), 1);
    }
}

// Sign up: the checks stop at the first failure, in the order e-mail, password, nickname; the
// phone is optional.
void TstFrameX::signUpChecks_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("nickname");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("short e-mail before a bad password") << "a@b.n"
                                                        << "abc"
                                                        << ""
                                                        << "162";
    QTest::newRow("5-character password") << "an@b.nl"
                                          << "abcde"
                                          << "Anna"
                                          << "156";
    QTest::newRow("13-character password") << "an@b.nl"
                                           << "abcdefghijklm"
                                           << "Anna"
                                           << "156";
    QTest::newRow("1-character nickname") << "an@b.nl"
                                          << "abcdef"
                                          << "A"
                                          << "161";
    QTest::newRow("nickname of blanks") << "an@b.nl"
                                        << "abcdef"
                                        << "   "
                                        << "161";
    QTest::newRow("all fine, no phone") << "an@b.nl"
                                        << "abcdefghijkl"
                                        << "An"
                                        << "";
    QTest::newRow("trimmed before counting") << "  an@b.nl "
                                             << " abcdef "
                                             << " An "
                                             << "";
}

void TstFrameX::signUpChecks()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, nickname);
    QFETCH(QString, refusal);
    Shell shell;
    shell.go("X2");
    auto *page = shell.find<TFrameX2>("TFrameX2");
    QVERIFY(page);
    profile.displayname = "before";
    type(page->Edit2, email);
    type(page->edit3, password);
    type(page->Edit5, nickname);
    QVERIFY(tap(page->CornerButton6));
    QCOMPARE(toastShown(shell), refusal);
    QCOMPARE(reasonShown(page), refusal);
    const bool sent = refusal.isEmpty();
    QCOMPARE(requestsWaiting(), sent ? 1 : 0);
    QCOMPARE(profile.displayname, sent ? nickname.trimmed() : QStringLiteral("before"));
    // Typing again takes the reason away.
    QTest::keyClicks(page->Edit5, "x");
    QCOMPARE(reasonShown(page), QString());
}

void TstFrameX::confirmNeedsSevenCharacters_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("6") << "AB123C" << false;
    QTest::newRow("7") << "AB123CD" << true;
    QTest::newRow("8") << "AB123CDE" << false;
}

void TstFrameX::confirmNeedsSevenCharacters()
{
    QFETCH(QString, code);
    QFETCH(bool, enabled);
    Shell shell;
    shell.go("X3");
    auto *page = shell.find<TFrameX3>("TFrameX3");
    QVERIFY(page);
    QVERIFY(page->Edit2->text().isEmpty());
    type(page->Edit2, code);
    QCOMPARE(page->CornerButton6->isEnabled(), enabled);
    QTest::mouseClick(page->CornerButton6, Qt::LeftButton); // a disabled button takes no tap
    QCOMPARE(requestsWaiting(), enabled ? 1 : 0);
}

void TstFrameX::newPasswordSendsTheTypedAddress()
{
    Shell shell;
    profile.email = "old@b.nl";
    shell.go("X1");
    auto *page = shell.find<TFrameX1>("TFrameX1");
    QVERIFY(page);
    QCOMPARE(page->Edit2->text(), QStringLiteral("old@b.nl"));
    type(page->Edit2, "  new@b.nl ");
    QVERIFY(tap(page->CornerButton6));
    QCOMPARE(profile.email, QStringLiteral("new@b.nl"));
    QCOMPARE(requestsWaiting(), 1);
}

void TstFrameX::passwordShowsWhileToggled()
{
    Shell shell;
    shell.go("X");
    auto *page = shell.find<TFrameX>("TFrameX");
    QVERIFY(page);
    QCOMPARE(page->edit3->echoMode(), QLineEdit::Password);
    QVERIFY(tap(page->SpeedButton1));
    QCOMPARE(page->edit3->echoMode(), QLineEdit::Normal);
    QCOMPARE(page->SpeedButton1->accessibleName(), QStringLiteral("1172"));
    type(page->edit3, "geheim1");
    // Shown again: masked again, the content kept.
    shell.go("A");
    shell.go("X");
    QCOMPARE(page->edit3->echoMode(), QLineEdit::Password);
    QCOMPARE(page->edit3->text(), QStringLiteral("geheim1"));
    QCOMPARE(page->SpeedButton1->accessibleName(), QStringLiteral("1171"));
}

void TstFrameX::signUpLinkFollowsTheProfile()
{
    Shell shell;
    profile.db_id = 5;
    shell.go("X");
    auto *page = shell.find<TFrameX>("TFrameX");
    QVERIFY(page);
    QVERIFY(!page->CornerButton3->isVisible());
    profile.db_id = 0;
    shell.go("A");
    shell.go("X");
    QVERIFY(page->CornerButton3->isVisible());
    QVERIFY(tap(page->CornerButton3));
    shell.settle();
    QCOMPARE(currentpage, QStringLiteral("X2"));
}

// The menu's log-in entry shows only while nobody is logged in; an open menu follows a reply
// that changes that at the next idle pass.
void TstFrameX::openMenuFollowsTheProfile()
{
    Shell shell;
    shell.go("A");
    shell.form->Showmenu();
    auto *logInEntry = shell.find<TTapButton>("BtnMenu3");
    QVERIFY(logInEntry && logInEntry->isVisible());
    profile.db_id = 7; // as the log-in reply sets it
    QVERIFY(shell.waitUntil([&] { return !logInEntry->isVisible(); }, 2000));
    QVERIFY(shell.form->MenuShown());
    profile.db_id = 0;
    QVERIFY(shell.waitUntil([&] { return logInEntry->isVisible(); }, 2000));
}

// A new user from the real widget tree against the local server.
void TstFrameX::newUserAgainstTheLocalServer()
{
    shelltest::ServedShell served;
    QVERIFY2(served.start(), qPrintable(served.error));
    Shell &shell = *served.shell;
    const auto waitForPage = [&](const char *code) {
        const bool reached = shell.waitUntil([code] { return currentpage == QLatin1String(code); });
        shell.settle();
        return reached;
    };
    const QString email = QStringLiteral("sanne@example.org");
    profile.autologin = true;
    cfgfile = shell.dir.filePath(QStringLiteral("Ormsvale.cfg"));

    shell.go("X2");
    auto *signUp = shell.find<TFrameX2>("TFrameX2");
    type(signUp->Edit2, email);
    type(signUp->edit3, "zee-licht7");
    type(signUp->Edit5, "Sanne");
    type(signUp->Edit1, "0118 654321");
    QVERIFY(tap(signUp->CornerButton6));
    QVERIFY(shell.waitUntil([&] { return toastShown(shell) == lan(121); }));
    QVERIFY(waitForPage("A"));

    // The same address again by someone else (another password): already signed up.
    shell.go("X2");
    type(signUp->edit3, "ander-pw9");
    QVERIFY(tap(signUp->CornerButton6));
    QVERIFY(shell.waitUntil([&] { return toastShown(shell) == QLatin1String("Already signed up"); }));

    // Logging in before confirming leads to the code.
    shell.go("X");
    auto *logIn = shell.find<TFrameX>("TFrameX");
    QCOMPARE(logIn->Edit2->text(), email);
    type(logIn->edit3, "zee-licht7");
    QVERIFY(tap(logIn->CornerButton6));
    QVERIFY(waitForPage("X3"));
    QCOMPARE(profile.db_id, 0);

    // The code from the server's store, as --show-codes prints it.
    const QString code =
        testsupport::storeValue(served.server->dataDir(),
                                QStringLiteral("SELECT confirm_code FROM accounts WHERE email = ?"), {email})
            .toString();
    QCOMPARE(code.size(), 7);

    auto *confirm = shell.find<TFrameX3>("TFrameX3");
    type(confirm->Edit2, "ZZ999Z");
    QVERIFY(!confirm->CornerButton6->isEnabled());
    type(confirm->Edit2, "ZZ999ZZ");
    QVERIFY(tap(confirm->CornerButton6));
    QVERIFY(shell.waitUntil([&] { return toastShown(shell) == QLatin1String("Conirmation code not recognised"); }));
    type(confirm->Edit2, code);
    QVERIFY(tap(confirm->CornerButton6));
    // Confirmed: the log in follows at once and leads home.
    QVERIFY(shell.waitUntil([] { return profile.db_id > 0; }));
    QVERIFY(waitForPage("A"));
    QCOMPARE(toastShown(shell), lan(8));
    const int userId = profile.db_id;
    const QString token = SessionToken();
    QVERIFY(session::isToken(token));
    QCOMPARE(profile.displayname, QStringLiteral("Sanne"));

    // The settings file holds neither the password nor the session.
    SaveSettings();
    QFile settings(cfgfile);
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QByteArray stored = settings.readAll();
    QVERIFY(stored.contains(email.toLatin1()));
    QVERIFY(!stored.contains("zee-licht7"));
    QVERIFY(!stored.contains(token.toLatin1()));

    // A restart: the settings come back, the password from the keyring, and the startup exchange
    // logs in again with a new session.
    profile.password.clear();
    profile.db_id = 0;
    SetSessionToken(QString());
    LoadSettings();
    QCOMPARE(profile.password, QStringLiteral("zee-licht7"));
    Tdmhttp http;
    QCOMPARE(http.getStartuptcp(), QStringLiteral("ok"));
    QCOMPARE(profile.db_id, userId);
    QVERIFY(session::isToken(SessionToken()));
    QVERIFY(SessionToken() != token);

    // A wrong password: refused on "X", and the stored one is not used again.
    shell.go("X");
    type(logIn->edit3, "not-sanne1");
    QVERIFY(tap(logIn->CornerButton6));
    QVERIFY(shell.waitUntil([&] { return toastShown(shell) == lan(119); }));
    QCOMPARE(currentpage, QStringLiteral("X"));
    served.stop();
}

// Pictures of the four screens at both sizes in English and Dutch, for a look by eye, when
// ORMSVALE_SHOT_DIR names a folder.
void TstFrameX::screenshots()
{
    const QString dir = qEnvironmentVariable("ORMSVALE_SHOT_DIR");
    if (dir.isEmpty())
        QSKIP("ORMSVALE_SHOT_DIR names no folder");
    for (const QSize size : {QSize(360, 640), QSize(1280, 800)}) {
        for (const char *language : {"EN", "NL"}) {
            Shell shell(QStringLiteral("ok"), size);
            QFile file(testsupport::sourcePath(QStringLiteral("data/lan_%1.txt").arg(QLatin1String(language))));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(ParseLanguage(QString::fromUtf8(file.readAll()), false));
            profile.email = QStringLiteral("sanne@example.org");
            for (const char *code : {"X", "X1", "X2", "X3"}) {
                shell.go(QLatin1String(code));
                shell.form->SetLan();
                if (QLatin1String(code) == QLatin1String("X2")) {
                    auto *page = shell.find<TFrameX2>("TFrameX2");
                    type(page->edit3, "abc");
                    QVERIFY(tap(page->CornerButton6));
                    shell.form->ToastRect->hide();
                }
                shell.runEventLoop(700); // the slide and its fade end
                shell.form->grab().save(QStringLiteral("%1/%2-%3x%4-%5.png")
                                            .arg(dir, QLatin1String(code))
                                            .arg(size.width())
                                            .arg(size.height())
                                            .arg(QLatin1String(language)));
            }
        }
    }
}

QTEST_MAIN(TstFrameX)
#include "tst_frameX.moc"
