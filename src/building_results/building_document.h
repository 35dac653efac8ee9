#pragma once

#include "building_results/building_results.h"
#include "calculation_document/calculation_document.h"
#include "workbook/workbook_writer.h"

/// The building's results as the plain descriptions its typeset document and its workbook are
/// made from: every text already made, in UTF-8, every figure from the check's numbers.
namespace purlin {

/// The calculation document: the design conditions once (the site, the building, each roof's
/// loads, the wind worked for each zone used and the snow, each with its clause), the summary
/// (a purlin a row, the failing ones marked), then a part a purlin (its conditions with the
/// site's loads by reference to the conditions, its section, its cases, deflection, rods and
/// result, and the figures of its section, of the beam under its governing case, and of the
/// roof plan where the building has one).
CalculationDocument building_document(const BuildingFile& file, const BuildingResults& results);

/// The workbook: "条件" (the inputs and the worked site loads), "一覧" (the summary) and a sheet
/// a purlin, by its mark, with its cases; numbers kept as numbers, units in the header cells.
Workbook building_workbook(const BuildingFile& file, const BuildingResults& results);

}  // namespace purlin
