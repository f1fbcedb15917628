// Resource names made from a printf pattern with one or two numbers, as the pictures of a
// numbered series are named: numberedName("Rocket%d_Fire.png", 2) is "Rocket2_Fire.png".
#pragma once

#include <cstdio>
#include <string>

template <class... Numbers>
std::string numberedName(const char* pattern, Numbers... numbers) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, numbers...);
    return name;
}
