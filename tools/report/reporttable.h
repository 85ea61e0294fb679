// The report's final figures as a file beside the picture: one row per run as CSV, or,
// for a name ending in .json, the groups with their runs and spreads as JSON.
#pragma once

#include <string>
#include <vector>

#include "tools/report/reportgroups.h"

constexpr const char* reportformat = "formwright-report";
constexpr int reportformatversion = 1;

std::string reportcsv(const std::vector<reportgroup>& groups);
std::string reportjson(const std::vector<reportgroup>& groups);
