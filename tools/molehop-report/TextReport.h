#pragma once
#include <ostream>
#include <string>

#include "EventLogSummary.h"

// The summary as plain-text tables.
void WriteTextReport(const EventLogSummary& summary, const std::string& source, std::ostream& out);

// "67%" of `part` in `whole`; "-" when there is no whole.
std::string Percent(int part, int whole);
