#pragma once

// Keeps the blocks of a page stacked after the page was built. Builders place blocks one under
// the other at fixed positions; a photo that arrives later changes its block's height, and the
// blocks under it must then move by the same amount (and the page grow or shrink with them).

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class TBlockStack : public QObject {
    Q_OBJECT
public:
    explicit TBlockStack(QWidget *page);

    // Notes the page's blocks as they stand now, top to bottom, with the gaps between them and
    // the room left under the last one. Call it when the page has been built.
    void capture();
    // Notes one more block under those noted so far, keeping its distance to them. For pages
    // that grow block by block; call it once the block is shown and has its size.
    void append(QWidget *block);
    // The room kept under the last block when the page is sized.
    void setRoomBelow(int room) { m_roomBelow = room; }
    // Shows the noted blocks that were built into a page already on screen.
    void showBlocks();
    // Notes the blocks of a page just built and shows them; whenever one of its photos (a picture
    // named "Photo...") arrives and sizes its block, the blocks are stacked again.
    void stackBuiltPage();
    // Forgets the blocks (before the page is emptied).
    void clear();
    // Puts every block right under the one above it again, keeping the noted gaps, and sizes
    // the page to the last block plus the noted room.
    void restack();

    int blockCount() const { return int(m_blocks.size()); }
    // The lowest edge of the noted blocks.
    int bottom() const { return m_bottom; }

signals:
    // The page changed its height through a restack.
    void heightChanged(int height);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry {
        QPointer<QWidget> block;
        int gapAbove = 0;
    };
    QPointer<QWidget> m_page;
    QList<Entry> m_blocks;
    int m_firstTop = 0;
    int m_bottom = 0; // the lowest block edge noted so far
    int m_roomBelow = 0;
    bool m_restacking = false;
};
