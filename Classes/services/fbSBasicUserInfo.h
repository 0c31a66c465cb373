#pragma once
#include <string>

// A social-network user as the Graph API describes them. gender: 0 male, 1 female, 2 any other.
struct fbSBasicUserInfo {
    std::string id;
    std::string firstName;
    std::string lastName;
    std::string locale;
    std::string name;
    std::string username;
    int gender = 2;
};
