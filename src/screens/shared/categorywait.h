#pragma once

// The main categories for a screen that lets the user choose one (the meta data editor, the
// guided creation). They come with the start of the program; when they did not (the start-up
// query was lost), this line under the chooser asks for them again and says what happens:
// "Loading..." with a spinner while they are on their way, and when they do not come, that
// they could not be loaded, with "Try again". It stays hidden while the categories are there.
// The screen fills its chooser with FillChooser when `ready` comes.

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QTimer;
class TBusyIndicator;
class TTapButton;

class TCategoryWait : public QWidget {
    Q_OBJECT
public:
    enum class State {
        Ready,   // the categories are there
        Loading, // asked again, on their way
        Failed,  // no answer: the line says so and offers to try again
    };

    // How long a query may take before the line gives up waiting (a late answer still fills it).
    static constexpr int kGiveUpMs = 25000;

    explicit TCategoryWait(QWidget *parent, const QString &name = QStringLiteral("CategoryWait"));

    // True when the categories are there; otherwise asks for them (once while asked) and shows
    // the line.
    bool Ensure();
    void SetLan();
    void setScale(double scale);

    State state() const { return m_state; }
    QLabel *label() const { return m_label; }
    TTapButton *retryButton() const { return m_retry; }
    TBusyIndicator *busyIndicator() const { return m_busy; }

    // Fills `box` with the main categories in list order (id as item data) and selects `selectId`
    // (none when it is not among them).
    static void FillChooser(QComboBox *box, int selectId);

signals:
    // The categories arrived: the screen fills its chooser.
    void ready();

private:
    void Ask();
    void Arrived();
    void Failed();
    void Show(State state);

    State m_state = State::Ready;
    TBusyIndicator *m_busy = nullptr;
    QLabel *m_label = nullptr;
    TTapButton *m_retry = nullptr;
    QTimer *m_giveUp = nullptr;
};
