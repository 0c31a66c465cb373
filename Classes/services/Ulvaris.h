#pragma once
// The reporter of business events. Its reports go nowhere yet; the reporting back end arrives with
// the platform services.
class Ulvaris {
public:
    static Ulvaris* getInstance();
    void ReportCustomClickedCallToAction(const char* name, const char* action);

private:
    Ulvaris() = default;
};
