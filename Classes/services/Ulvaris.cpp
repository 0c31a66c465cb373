/*
 * Supplies the shared reporter object and the empty bodies of its report methods. Calls from the
 * game end here: no argument is read, no state is kept and nothing is sent, so the order and
 * number of reports have no effect.
 */
#include "services/Ulvaris.h"

#include "app/Singleton.h"

Ulvaris* Ulvaris::getInstance() {
    // The constructor is private; the lambda may call it because it is written inside a member
    // function, and it hands Singleton the means to create the object.
    return Singleton<Ulvaris>::get([] { return new Ulvaris(); });
}

void Ulvaris::resetInstance() { Singleton<Ulvaris>::reset(); }

// The parameters are unnamed because no body reads them. Null strings are therefore accepted here,
// and a body that starts using its text has to handle null itself.
void Ulvaris::ReportLevelStarted(int) {}
void Ulvaris::ReportLevelWon(int, int) {}
void Ulvaris::ReportLevelLost(int, int, EOnGameEndReason) {}
void Ulvaris::ReportRatingDialogShow() {}
void Ulvaris::ReportRatingDialogYes() {}
void Ulvaris::ReportRatingDialogNo() {}
void Ulvaris::ReportCustomEvent(const char*) {}
void Ulvaris::ReportCustomDisplayCallToAction(const char*, const char*) {}
void Ulvaris::ReportCustomClickedCallToAction(const char*, const char*) {}
void Ulvaris::ReportCustomInventory(const char*, int, int, const char*) {}
void Ulvaris::SetCustomVariable(const char*, const char*) {}
void Ulvaris::ReportWalletOperation(EWalletOperationType, const char*, const char*, double, const char*, const char*,
                                    const char*, const char*, const char*, EWalletResultType, const char*) {}
void Ulvaris::trackSocialLogin(bool, const char*) {}
void Ulvaris::trackSocialLoginFailed(bool) {}
void Ulvaris::trackSocialLoginCanceled(bool) {}
void Ulvaris::trackSocialShare(bool) {}
void Ulvaris::trackSocialShareCanceled(bool) {}
void Ulvaris::trackSocialLogout() {}
void Ulvaris::trackSocialSubmitScoreFailed() {}
void Ulvaris::trackSocialSubmitScore(long) {}
void Ulvaris::trackSocialRequestSent(const char*, const char*, long) {}
void Ulvaris::trackSocialRequestFailed(const char*, const char*) {}
void Ulvaris::trackSocialRequestsFound(int) {}
void Ulvaris::trackSocialRequestDetails(const char*, const char*) {}
