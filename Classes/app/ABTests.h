#pragma once
// A/B switches. They live under plain keys of the key/value store, which only the app's Java
// side writes; the native code reads them.

class ABTests {
public:
    static ABTests* getInstance();
    static void resetInstance();

    // "aimType": 0 up to 32, 2 from 33 to 66, 3 above 66.
    int AimingMethod() const;
    // "showComicsAB": 0 when set, else 2.
    int ComicsMethod() const;
    // "UseDiffLevels": level group 1 when set, else -1.
    int GetLevelsTestGroup() const;

private:
    ABTests() = default;
};
