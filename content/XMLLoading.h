// The equipment file "./data/files/parts.xml".
#pragma once
#include <string>

// Fills the equipment tables from the parts file; neither clears the tables nor resets their
// counts first. A missing file loads nothing.
void LoadParts();

// Decimal text with the comma, rounded to 7 places (halves to even); 0 for a text that is not
// such a number.
double ParseFloat7(const std::string& text);
