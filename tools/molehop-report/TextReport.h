#pragma once
#include <ostream>
#include <string>
#include <string_view>

#include "EventLogSummary.h"

// The summary as plain-text tables.
void WriteTextReport(const EventLogSummary& summary, const std::string& source, std::ostream& out);

// `text` fit for a terminal: control characters (escape sequences, carriage returns, C1 controls)
// and backslashes are written as \xNN, \u00NN and \\; everything else, UTF-8 included, as it is.
std::string Printable(std::string_view text);

// "67%" of `part` in `whole`; "-" when there is no whole.
std::string Percent(int part, int whole);
