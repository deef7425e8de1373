#pragma once

#include "common/uCommon.h"
#include "ui/pageframe.h"

#include <QAbstractButton>
#include <QList>

class QLabel;
class QScrollArea;
class QVBoxLayout;

// One tile of the hub: an icon, a title and a line that says what it does. A tile whose action
// does not apply to the ad is drawn dimmed and, when tapped, says why.
class THubTile : public QAbstractButton {
    Q_OBJECT
public:
    THubTile(QWidget *parent, const QString &name, const QString &icon);
    void setTexts(const QString &title, const QString &description);
    void setDescriptionColor(const QColor &colour);
    void setRefused(bool refused);
    bool refused() const { return m_refused; }
    void setScale(double scale);
    QLabel *titleLabel() const { return m_title; }
    QLabel *descriptionLabel() const { return m_description; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void place();
    QString m_icon;
    QLabel *m_title;
    QLabel *m_description;
    bool m_refused = false;
    double m_scale = 1;
};

// Page "D1": the hub of one of the user's ads: its title block on top and a tile per action
// (extend, languages, edit, gallery, meta data, badge, tips, agenda, kind, statistics,
// publication, clone, delete). Most tiles lead to the screen of that action; cloning and
// deleting are done from here.
class TFrameD1 : public TPageFrame {
    Q_OBJECT
public:
    TFrameD1(IShell &shell, QWidget *owner = nullptr);
    ~TFrameD1() override;

    void initFrame() override;
    void SetLan() override;
    void PreShowData() override;
    void ShowData() override;
    void Hidedata() {}

    // Stores a copy of `workitem` as a new ad and asks the server to copy its pictures; reached
    // from the answer to the free-ad count and from the question about a paid clone.
    void KloonOpslaan();

    // Tile actions, top to bottom.
    void ExtendTap();
    void LanguagesTap();
    void EditTap();
    void EtalageTap();
    void MetaTap();
    void BadgeTap();
    void TipsPrepareTap();
    void TipsSendTap();
    void AgendaTap();
    void KindTap();
    void StatisticsTap();
    void PublishTap();
    void CloneTap();
    void DeleteTap();

    // Tiles in the order shown.
    QList<THubTile *> Tiles() const { return m_tiles; }

    QWidget *Rectangle2 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *OwnerLabel = nullptr;
    QWidget *Rectangle1 = nullptr; // the ad's title block
    QScrollArea *VertScrollBox1 = nullptr;
    THubTile *ExtendTile = nullptr;
    THubTile *LanguagesTile = nullptr;
    THubTile *EditTile = nullptr;
    THubTile *EtalageTile = nullptr;
    THubTile *MetaTile = nullptr;
    THubTile *BadgeTile = nullptr;
    THubTile *TipsPrepareTile = nullptr;
    THubTile *TipsSendTile = nullptr;
    THubTile *AgendaTile = nullptr;
    THubTile *KindTile = nullptr;
    THubTile *StatisticsTile = nullptr;
    THubTile *PublishTile = nullptr;
    THubTile *CloneTile = nullptr;
    THubTile *DeleteTile = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    THubTile *AddTile(const QString &name, const QString &icon, void (TFrameD1::*tap)());
    bool Expired() const;
    void FrameResized();
    void BuildTitle();

    tItem m_item; // the ad shown: a copy of selecteditem taken before the slide-in
    QList<THubTile *> m_tiles;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_tileLayout = nullptr;
    QWidget *m_holder = nullptr;
    QWidget *m_titleHolder = nullptr;
};
