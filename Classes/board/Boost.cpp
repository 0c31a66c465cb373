#include "board/Boost.h"

#include <cstdlib>

#include "board/ICountChanged.h"
#include "engine/Dictionary.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "services/JsonConverter.h"
#include "services/JsonNumber.h"

namespace {
constexpr const char* kCountName = "count";
}

std::string Boost::KeyFor(BoostTypes type) { return std::to_string(static_cast<int>(type)) + "_boost"; }

Boost::Boost(const BoostTypes& type, ICountChanged* listener, const std::string& key)
    : m_type(type), m_key(key), m_listener(listener) {}

const int& Boost::GetCount() const { return m_count; }

void Boost::SetCount(const int& count) {
    m_count = count;
    if (m_listener) m_listener->OnCountChanged(this, count);
}

void Boost::Save() {
    engine::Dictionary* dictionary = engine::Dictionary::create();
    dictionary->setObject(JsonNumber::create(m_count), kCountName);
    char* text = JsonConverter::sharedConverter()->strFrom(dictionary);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setStringForKey(m_key.c_str(), text ? text : "");
    std::free(text);
    store->flush();
}

bool Boost::Load() {
    const std::string text = engine::UserDefault::getInstance()->getStringForKey(m_key.c_str(), "");
    if (text.empty()) return false;
    engine::Dictionary* dictionary = JsonConverter::sharedConverter()->dictionaryFrom(text.c_str());
    auto* number = dictionary ? dynamic_cast<JsonNumber*>(dictionary->objectForKey(kCountName)) : nullptr;
    if (!number) {
        engine::log(engine::LogLevel::Warning, "Boost", "no count in the text stored under %s; keeping %d", m_key.c_str(),
                    m_count);
        return false;
    }
    m_count = number->m_intValue;
    if (m_listener) m_listener->OnCountChanged(this, m_count);
    return true;
}
