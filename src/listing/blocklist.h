#pragma once

// The list of blocks every list screen stands on. A screen gives the number of entries and a
// function that builds the block of one entry; the list builds what fills the view at once and
// the rest in short steps between frames, so a long list shows at once and scrolls smoothly while
// it grows. It keeps the blocks stacked when one changes its height, scrolls kinetically, and
// shows the states around the blocks: loading, nothing to show, and a load that failed, with a
// button to try again.
//
// Blocks belong to the list. A screen asks for block i when it needs it and keeps no pointer to
// one past a refill: the list builds blocks again after a width change, and may one day let
// blocks far outside the view go and build them again when they come back.

#include <QElapsedTimer>
#include <QList>
#include <QScrollArea>
#include <QString>

#include <functional>

class QLabel;
class QTimer;
class TBlockStack;
class TBusyIndicator;
class TTapButton;

class TBlockList : public QScrollArea {
    Q_OBJECT
public:
    // Builds the block of entry `index` on `page` with its top at `top` and returns the position
    // just below it, as the block builders of TdmItems do. It may put more than one widget on the
    // page (a caption line above a card); the last one is the entry's block. The list may call it
    // again for the same entry, so it builds from the entry's data alone.
    using BuildBlock = std::function<int(QWidget *page, int top, int index)>;
    // Nanoseconds since any fixed moment; tests give their own clock to make the steps exact.
    using Clock = std::function<qint64()>;

    enum class State {
        Blocks,  // the entries (none after clear())
        Loading, // "Loading..." with a spinner
        Empty,   // the screen's text for a list without entries
        Failed,  // the screen's text for a load that failed, and a button to try again
    };

    // Where the list is scrolled to: an entry, and how far its top lies above the top of the view
    // (negative while it is still below it).
    struct Position {
        int index = 0;
        int offset = 0;
        bool operator==(const Position &) const = default;
    };

    // Time one building step may take from the user-interface thread: half a frame, so scrolling
    // stays smooth while the rest of a long list arrives.
    static constexpr qint64 kStepBudgetNs = 8'000'000;

    explicit TBlockList(QWidget *parent = nullptr);
    ~TBlockList() override;

    // Shows `count` entries in place of whatever the list showed, scrolled to the top. No entries
    // shows the empty state. Not to be called from inside a signal of one of the list's blocks:
    // the old blocks are deleted at once.
    void setEntries(int count, BuildBlock build);
    // Removes the blocks and any state: the list shows nothing.
    void clear();
    // Builds the blocks again from the same entries and keeps the position. Blocks are laid out
    // for the width they were built at; the list does this by itself when its width changes.
    void rebuild();

    void showLoading();
    void showEmpty();
    // The text of the empty state; when the state is shown, it changes at once.
    void setEmptyText(const QString &text);
    // Says that the entries could not be loaded. The button calls `retry` after the list has
    // switched to loading; without `retry` there is no button. With `retry` the list also tries
    // again by itself when the server answers again while the list is shown (net/serverreach.h).
    void showFailed(const QString &text, std::function<void()> retry);
    // What the button does: loading, then the retry (nothing unless the load failed).
    void retryNow();

    State state() const { return m_state; }
    // The line of text of the loading, empty and failed states.
    QLabel *stateLabel() const { return m_stateLabel; }
    TTapButton *retryButton() const { return m_retry; }
    TBusyIndicator *busyIndicator() const { return m_busy; }
    // What holds the blocks (the scroll area's widget).
    QWidget *page() const { return m_page; }

    // Entries shown (built or not).
    int count() const { return m_count; }
    // Entries whose blocks are built, from the first on.
    int builtCount() const { return int(m_firstWidget.size()); }
    bool buildingDone() const { return builtCount() >= m_count; }
    // The block of entry `index`, or nullptr while it is not built.
    QWidget *block(int index) const;
    // The entry a widget of the page belongs to (the widget itself or anything inside it), or -1.
    int indexOf(const QWidget *widget) const;
    // Builds the blocks up to entry `index` now, for a tap or a test that needs them.
    void ensureBuilt(int index);

    Position position() const;
    // Scrolls to `where`, building the entries up to it first.
    void setPosition(Position where);

    // While paused (a screen leaving) and while hidden, no building step runs; the list goes on
    // where it was when it is shown and resumed.
    void setBuildingPaused(bool paused);
    bool buildingPaused() const { return m_paused; }

    // The display scale, for the texts and the button of the states.
    void setScale(double scale);
    // Room above the first block and below the last one (5 each at first).
    void setMargins(int top, int bottom);
    void setStepBudget(qint64 nanoseconds) { m_stepBudgetNs = nanoseconds; }
    void setClock(Clock clock);

signals:
    // Blocks were built: the view's first blocks or one step more. `built` entries stand now.
    void blocksBuilt(int built);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildEntry();
    // Shows and notes the widgets built since `firstNew` and sizes the page to them.
    void finishBatch(qsizetype firstNew);
    // Builds until the blocks reach past the bottom of a view whose top is at `viewTop`, and one
    // block more.
    void fillView(int viewTop);
    void buildStep();
    void scheduleStep();
    bool canBuild() const;
    void removeBlocks();
    void setState(State state, const QString &text);
    void layoutStatePanel();
    void updateSpinner();
    // Gives the spinner and the retry button their texts and accessible names.
    void nameControls();
    // The width blocks are built for: the view's width with room for the scroll bar, so that the
    // bar coming and going never changes it.
    int buildWidth() const;
    int entryTop(int index) const;
    // One past the last of entry `index`'s widgets in m_widgets.
    qsizetype entryEnd(int index) const;
    qint64 now() const;

    QWidget *m_page = nullptr;
    TBlockStack *m_stack = nullptr;
    QWidget *m_statePanel = nullptr;
    TBusyIndicator *m_busy = nullptr;
    QLabel *m_stateLabel = nullptr;
    TTapButton *m_retry = nullptr;
    QTimer *m_stepTimer = nullptr;
    QTimer *m_widthTimer = nullptr;

    State m_state = State::Blocks;
    QString m_emptyText;
    std::function<void()> m_retryAction;
    BuildBlock m_build;
    int m_count = 0;
    // The widgets the builders put on the page, entry after entry; entry i's start at
    // m_widgets[m_firstWidget[i]].
    QList<QWidget *> m_widgets;
    QList<qsizetype> m_firstWidget;
    int m_nextTop = 5;
    int m_topMargin = 5;
    int m_bottomMargin = 5;
    int m_builtWidth = 0;
    bool m_widthStale = false;
    bool m_paused = false;
    double m_scale = 1;
    qint64 m_stepBudgetNs = kStepBudgetNs;
    Clock m_clock;
    QElapsedTimer m_elapsed;
};
