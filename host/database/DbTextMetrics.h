#pragma once
#include <string>
#include <vector>

// The stand-in's text metrics: every character is 0.6 of the text height
// wide and multi-line text lines are 5/3 of the height apart.  Real fonts
// differ; any fixed rule does, as long as it is the same for every run,
// because table layouts and mark placement are computed from it.
namespace DbTextMetrics
{
constexpr double kCharWidth = 0.6;
constexpr double kLineSpacing = 5.0 / 3.0;

// The lines that multi-line text contents show, format codes removed
// (\P breaks a line; \L, \O and the like, \p...; settings and braces go).
std::vector<std::wstring> plainLines(const std::wstring& contents);
// Width of a line of text of that height (and width factor).
double lineWidth(const std::wstring& line, double height, double widthFactor = 1.0);
}
