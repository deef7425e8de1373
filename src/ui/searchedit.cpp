/*
 * A line edit with two actions inside it, whose icons scale with the field through a proxy style
 * of its own. Each text change runs updateClearButton, which shows or hides the clear action and
 * draws its icon on first need. Taps on the actions and gained focus leave as signals; the search
 * itself is up to the receiver.
 */
#include "ui/searchedit.h"
#include "ui/uistyle.h"

#include <QAction>
#include <QFocusEvent>
#include <QIcon>
#include <QProxyStyle>

#include <algorithm>

namespace {
// The find and clear buttons grow with the field instead of keeping the style's small icon size.
class FieldIconStyle : public QProxyStyle {
public:
    explicit FieldIconStyle(QLineEdit *edit) : m_edit(edit) {}
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        // The metric is asked for the field itself or for the buttons that are its children; both
        // must get the same size. A field 35 high gives 17, and 16 is the floor.
        if (metric == PM_SmallIconSize && widget && (widget == m_edit || widget->parentWidget() == m_edit))
            return std::max(16, int(m_edit->height() * 0.5));
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    QLineEdit *m_edit;
};

QIcon svgIcon(const QString &path)
{
    QIcon icon;
    // Several sizes are rendered so that QIcon can pick a near one for any field height.
    for (int side : {16, 24, 32, 48, 64})
        icon.addPixmap(ui::SvgPixmap(path, QSize(side, side), 1.0));
    return icon;
}
} // namespace

TSearchEdit::TSearchEdit(QWidget *parent) : QLineEdit(parent)
{
    ui::InitResources();
    auto *style = new FieldIconStyle(this);
    // setStyle does not take ownership, so the parent is what deletes the style with the field.
    style->setParent(this);
    setStyle(style);
    m_find = addAction(svgIcon(QStringLiteral(":/ui/icons/search.svg")), QLineEdit::LeadingPosition);
    // The clear button's icon is drawn when the button first shows: most fields start empty.
    m_clear = addAction(QIcon(), QLineEdit::TrailingPosition);
    m_clear->setVisible(false);
    connect(m_find, &QAction::triggered, this, &TSearchEdit::findClicked);
    connect(m_clear, &QAction::triggered, this, [this] {
        // Clearing emits textChanged first, so the button is already hidden and the text empty
        // when clearClicked goes out.
        clear();
        setFocus(Qt::OtherFocusReason); // the user goes on typing
        emit clearClicked();
    });
    connect(this, &QLineEdit::textChanged, this, &TSearchEdit::updateClearButton);
    setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhPreferUppercase);
    setFieldHeight(35);
}

// Call after setObjectName: the names are built once from the current name and do not follow a
// later change.
void TSearchEdit::setButtonNames()
{
    m_find->setObjectName(objectName() + QStringLiteral("Find"));
    m_clear->setObjectName(objectName() + QStringLiteral("Clear"));
}

void TSearchEdit::setActionTexts(const QString &find, const QString &clear)
{
    m_find->setText(find);
    m_clear->setText(clear);
}

void TSearchEdit::setFieldHeight(int height)
{
    setFixedHeight(height);
    // Height 35 gives radius 17 and side padding 4; the padding never drops below 2.
    const int radius = height / 2;
    setStyleSheet(QStringLiteral("QLineEdit { background: #ffffff; color: #1a2233; border: 1px solid #b9c1d3;"
                                 " border-radius: %1px; padding: 0 %2px; selection-background-color: #c9d8ff; }"
                                 " QLineEdit:focus { border: 2px solid #3f66d8; }")
                      .arg(radius)
                      .arg(std::max(2, radius / 4)));
}

QVariant TSearchEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImEnterKeyType)
        return int(Qt::EnterKeySearch);
    return QLineEdit::inputMethodQuery(query);
}

void TSearchEdit::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    emit focusEntered();
}

void TSearchEdit::updateClearButton()
{
    const bool shown = !text().isEmpty();
    if (shown && m_clear->icon().isNull())
        m_clear->setIcon(svgIcon(QStringLiteral(":/ui/icons/clear.svg")));
    m_clear->setVisible(shown);
}
