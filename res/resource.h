// Resource and control ids, shared by the resource script and the program.
#pragma once

// Templates, pictures and icons
#define IDD_ABOUTBOX                    100
#define IDD_MAIN_DIALOG                 102
#define IDR_MAINFRAME                   128
#define IDI_ABOUT                       197
#define IDB_PICTURE                     218

// Buttons of the main dialog
#define IDC_SHOW_OPTIONS                3
#define IDC_SHRED_FILE                  4
#define IDC_ABOUT                       5
#define IDC_SHRED_FREESPACE             6
#define IDC_SHRED_FOLDER                7

// Commands that the main window takes from any source; no control sends them
#define ID_CMD_SHRED_FILE               32771
#define ID_CMD_ABOUT                    32772
#define ID_CMD_EXIT                     32777
#define ID_CMD_OPTIONS                  32779

// Controls of the main dialog
#define IDC_CHECK_FILES                 1000
#define IDC_CHECK_FOLDERS               1001
#define IDC_CHECK_DOD_CLEAR             1002
#define IDC_CURRENT_FOLDER              1003
#define IDC_CURRENT_FILE                1004
#define IDC_CHECK_NSA                   1007
#define IDC_PROGRESS                    1008
#define IDC_CHECK_DOD_SANITIZE          1009
#define IDC_CHECK_DOE                   1010
#define IDC_LOG_FILENAME                1012
#define IDC_WRITE_PATTERN               1017
#define IDC_NUM_WRITES                  1018
#define IDC_FINAL_DOE_PATTERN           1019
#define IDC_PICTURE                     1026
#define IDC_DESCRIPTION                 1028
#define IDC_APP_ICON                    1029
#define IDC_WARNING                     1030
#define IDC_DRIVE                       1033
#define IDC_PERCENT                     1037
#define IDC_BROWSE_LOG                  1041
#define IDC_CHECK_LOG                   1042
#define IDC_SHOW_LOG                    1043
#define IDC_CHECK_INCLUDE_ORG_FNAMES    1044

// Controls of the About box
#define IDC_ABOUT_ICON                  197
#define IDC_ABOUT_COMMENTS              1023
#define IDC_ABOUT_COPYRIGHT             1024
#define IDC_ABOUT_VERSION               1025
