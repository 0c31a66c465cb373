/*
 * Forwards scores, levels and screen requests to void methods of one Java class, keeping no state.
 * The calls share callJava, where the signature text must match the arguments given: (I)V goes
 * with one int, ()V with none.
 */
#include "services/GameCenter.h"

#include "services/JavaBridge.h"

namespace {

constexpr const char* kClass = "plinkora/JubravaActivity";

void callJava(const char* method, const char* signature, std::vector<JavaArg> args = {}) {
    JavaBridge::getInstance()->callVoid(kClass, method, signature, std::move(args));
}

}  // namespace

void GameCenter::reportScore(int score) { callJava("submitScore", "(I)V", {score}); }

void GameCenter::reportLevel(int level) { callJava("submitLevel", "(I)V", {level}); }

void GameCenter::submitScoreForAchieve(int score) { callJava("submitScoreForAchieve", "(I)V", {score}); }

void GameCenter::ShowLeaderBoards() { callJava("showLeaderBoard", "()V"); }

void GameCenter::ShowAchievements() { callJava("showAchievements", "()V"); }
