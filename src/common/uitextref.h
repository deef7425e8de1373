#pragma once

// Marks a UI text number that code keeps in a table (help paragraphs, question texts) instead
// of passing it straight to lan(). Write the number as a literal: tst_uitexts finds every
// lan(N) and uitext(N) in the sources and checks that both language tables hold N.
constexpr int uitext(int number) { return number; }
