#pragma once
// Resource ids of the list windows' test program.
#define IDD_LIST_TEST 100
#define IDC_AREA_LIST 1248
#define IDC_REPORT_LIST 1249
