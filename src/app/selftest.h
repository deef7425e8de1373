#pragma once

#include <QString>
#include <QTextStream>

class TForm1;

// Shows every page of the page table once, saves a screenshot of each as DIR/<code>.png and
// reports "<code> ok", "<code> placeholder" or "<code> FAILED: <reason>" per line.
// Then opens the feedback surfaces over page "A" (menu, toast, question 8, help) and saves and
// reports each the same way. Returns the number of failures.
int RunSelfTest(TForm1 &form, const QString &dir, QTextStream &out);
