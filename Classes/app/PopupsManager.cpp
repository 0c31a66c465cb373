#include "app/PopupsManager.h"

PopupsManager* PopupsManager::getInstance() {
    static PopupsManager* instance = new PopupsManager();
    return instance;
}
