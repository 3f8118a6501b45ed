#pragma once
#include <string>
#include <string_view>
namespace slots {
std::string FormatNumber(std::string_view mask, double number);
}
