// The program's fixed console texts. The Chinese texts are Big5 (code page
// 950) byte strings, written without any conversion; they are spelled in hex
// escapes so that the source stays plain ASCII.
#ifndef APP_CONSOLE_TEXTS_H
#define APP_CONSOLE_TEXTS_H

// "請輸數字 n1 (0<n1<=400): "
constexpr char kPromptN1[] = "\xBD\xD0\xBF\xE9\xBC\xC6\xA6\x72 n1 (0<n1<=400): ";
// "請輸數字 n2 (0<n2<=300): "
constexpr char kPromptN2[] = "\xBD\xD0\xBF\xE9\xBC\xC6\xA6\x72 n2 (0<n2<=300): ";
// "請輸數字 n3 (0<n3<1,000,000,000,000): "
constexpr char kPromptN3[] = "\xBD\xD0\xBF\xE9\xBC\xC6\xA6\x72 n3 (0<n3<1,000,000,000,000): ";
// "輸入錯誤!"
constexpr char kErrorMessage[] = "\xBF\xE9\xA4\x4A\xBF\xF9\xBB\x7E!";

// n3 must lie below this bound.
constexpr char kN3LimitText[] = "1000000000000";

constexpr char kFactorialLabel[] = "n1! = ";
constexpr char kProgressMark[] = ". ";
constexpr char kPowerLabel[] = "(n1!)^n2=";

#endif  // APP_CONSOLE_TEXTS_H
