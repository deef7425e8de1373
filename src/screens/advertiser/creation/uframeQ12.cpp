/*
 * Ends the tour by sending the item and judging the answer. GoOn stores the checkbox and calls
 * Opslaan. Success empties `edititem`, flags the lists for a refresh and shows page A; failure
 * keeps `edititem` and puts RefusalText in Label4 and in a toast.
 */
#include "screens/advertiser/creation/uframeQ12.h"

#include "common/shellstate.h"
#include "common/uLanguage.h"
#include "net/itemupload.h"
#include "net/udmhttp.h"
#include "screens/advertiser/uploadrefusal.h"
#include "ui/shell.h"
#include "ui/tapbutton.h"

#include <QCheckBox>
#include <QLabel>

TFrameQ12::TFrameQ12(IShell &shell, QWidget *owner) : TGuidedStep(shell, owner, QStringLiteral("TFrameQ12"), 13)
{
    Label2 = AddText(QStringLiteral("Label2"));
    CheckBox1 = new QCheckBox(Card());
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    AddRow(CheckBox1);
    Label3 = AddText(QStringLiteral("Label3"));
    Label4 = AddText(QStringLiteral("Label4"));
    Label4->setStyleSheet(QStringLiteral("color: #C62828; font-weight: bold;"));
    Label4->hide();
    SetLan();
}

void TFrameQ12::SetStepTexts()
{
    Label1->setText(lan(282));
    Label2->setText(lan(283));
    CheckBox1->setText(lan(284));
    CheckBox1->setAccessibleName(lan(284));
    Label3->setText(lan(285));
    CornerButton3->setText(lan(286));
    CornerButton3->setAccessibleName(lan(286));
}

void TFrameQ12::FillFromItem()
{
    CheckBox1->setChecked(edititem.publiceren > 0);
    Label4->hide();
}

void TFrameQ12::Savedata() { edititem.publiceren = CheckBox1->isChecked() ? 1 : 0; }

// Does not use NextPage: Opslaan shows the next page itself, and only after a success.
void TFrameQ12::GoOn()
{
    Savedata();
    Opslaan();
}

QStringList TFrameQ12::UploadLines(const tItem &item, bool isTeam) { return itemupload::ItemLines(item, isTeam); }

QString TFrameQ12::RefusalText(const QString &answer, bool answered)
{
    const QString reply = answer.trimmed();
    // Only silence gives lan(1234); a failed request that still brought some text is treated as a
    // refusal.
    if (!answered && reply.isEmpty())
        return lan(1234);
    // A refusal names the field the server did not take.
    const QString field = uploadrefusal::FieldText(reply);
    return field.isEmpty() ? lan(1233) : lan(1233) + QLatin1Char('\n') + field;
}

bool TFrameQ12::Opslaan()
{
    // The "?" is written into `edititem` itself, so it is still there on another try.
    if (profile.is_team && edititem.promocode.trimmed().isEmpty())
        edititem.promocode = QStringLiteral("?");
    Label4->hide();
    // Keeps a second tap out while the request runs. No return may come between here and the lines
    // that undo this and AniAan(1).
    CornerButton3->setEnabled(false);
    shell().AniAan(1);
    const QString answer = dmhttp ? dmhttp->doHttp(UploadLines(edititem, profile.is_team)) : QString();
    const bool answered = dmhttp && dmhttp->LastHttpOk();
    shell().AniAan(-1);
    CornerButton3->setEnabled(true);
    bool isNumber = false;
    const qint64 newId = answer.trimmed().toLongLong(&isNumber);
    // An answer of "1057" is an id; "0", "-3", plain words and an empty answer all count as a
    // failure.
    if (!isNumber || newId <= 0) {
        // Nothing was stored: the tour and what the user typed stay for another try.
        Log(QStringLiteral("New ad not stored: ") + answer.left(120));
        Label4->setText(RefusalText(answer, answered));
        Label4->show();
        shell().Toast(Label4->text(), 4);
        return false;
    }
    Log(QStringLiteral("New ad stored: %1").arg(newId));
    // Must wait until the id is known, as a retry sends the same `edititem` again.
    ResetItem(edititem);
    shell().Toast(lan(287), 4);
    searchfor.mustrefresh_subcategories = true;
    searchfor.mustrefresh_items = true;
    searchfor.mustrefresh_item = true;
    // My Content lists the new ad the next time it is shown.
    mycontent_refresh = true;
    shell().ShowPage(QStringLiteral("A"), false);
    return true;
}
