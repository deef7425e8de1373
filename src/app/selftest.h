#pragma once

#include <QString>
#include <QTextStream>

class TForm1;

// Shows every page of the page table once, saves a screenshot of each as DIR/<code>.png and
// reports "<code> ok", "<code> placeholder" or "<code> FAILED: <reason>" per line.
// Returns the number of failed pages.
int RunSelfTest(TForm1 &form, const QString &dir, QTextStream &out);
