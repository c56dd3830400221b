#pragma once
// Resource ids of the toolkit's test program.
#define IDD_TEST_DIALOG 100
#define IDC_TEST_EDIT 1001
#define IDC_TEST_CHECK 1002
#define IDC_TEST_RADIO1 1003
#define IDC_TEST_RADIO2 1004
#define IDC_TEST_RADIO3 1005
#define IDC_TEST_GROW 1006
#define IDC_TEST_PNG 200
