#pragma once
#include <ostream>
#include <string>

#include "EventLogSummary.h"

// The summary as one self-contained HTML page: tables and bar charts drawn as inline SVG, no script,
// nothing fetched, so it opens anywhere without a network.
void WriteHtmlReport(const EventLogSummary& summary, const std::string& source, std::ostream& out);

// Text safe inside HTML elements and attributes.
std::string HtmlEscape(const std::string& text);
