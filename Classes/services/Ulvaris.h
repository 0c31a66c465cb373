/*
 * Gives callers one shared entry point for reporting game, wallet and social events, reached
 * through getInstance() because the constructor is private. Each report carries its data in its
 * arguments and returns nothing, and the class has no fields, so no report depends on an earlier
 * one and a caller learns no outcome from it.
 */
#pragma once
// The reporter of business events (levels, rating prompt, calls to action, inventory, wallet,
// social actions). It has no back end: every report does nothing.
#include "codes/EOnGameEndReason.h"
#include "services/EWalletOperationType.h"
#include "services/EWalletResultType.h"

class Ulvaris {
public:
    static Ulvaris* getInstance();
    // Tests: the next getInstance() makes a fresh one.
    static void resetInstance();

    void ReportLevelStarted(int level);
    void ReportLevelWon(int level, int score);
    void ReportLevelLost(int level, int count, EOnGameEndReason reason);
    void ReportRatingDialogShow();
    void ReportRatingDialogYes();
    void ReportRatingDialogNo();
    void ReportCustomEvent(const char* event);
    void ReportCustomDisplayCallToAction(const char* name, const char* place);
    void ReportCustomClickedCallToAction(const char* name, const char* place);
    void ReportCustomInventory(const char* action, int amount, int boostType, const char* source);
    void SetCustomVariable(const char* name, const char* value);
    // The sign of the amount does not tell the direction; operation does: Wallet reports a 20-coin
    // purchase as 20 with the spent operation, not as -20. Wallet passes an empty text rather than
    // null for a missing source or failure.
    void ReportWalletOperation(EWalletOperationType operation, const char* kind, const char* type, double amount,
                               const char* currency, const char* source, const char* what, const char* detail,
                               const char* item, EWalletResultType result, const char* failure);
    void trackSocialLogin(bool first, const char* user);
    void trackSocialLoginFailed(bool first);
    void trackSocialLoginCanceled(bool first);
    void trackSocialShare(bool done);
    void trackSocialShareCanceled(bool canceled);
    void trackSocialLogout();
    void trackSocialSubmitScoreFailed();
    void trackSocialSubmitScore(long score);
    void trackSocialRequestSent(const char* kind, const char* recipients, long count);
    void trackSocialRequestFailed(const char* kind, const char* reason);
    void trackSocialRequestsFound(int count);
    void trackSocialRequestDetails(const char* kind, const char* sender);

private:
    Ulvaris() = default;
};
