/*
 * Gives access to one shared PopupsManager, whose maker lambda can reach the private constructor.
 */
#include "app/PopupsManager.h"

#include "app/Singleton.h"

PopupsManager* PopupsManager::getInstance() {
    return Singleton<PopupsManager>::get([] { return new PopupsManager(); });
}

void PopupsManager::resetInstance() { Singleton<PopupsManager>::reset(); }
