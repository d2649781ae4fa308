// Which language the user's locale asks the program's messages in.
#include "platform/MessageLanguage.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include <utility>
#include <vector>

namespace {

// Sets the three variables for one case and puts them back afterwards.
class LocaleVariables {
public:
    // Each set() records the variable's current value in saved_ before changing it. A null
    // argument unsets the variable instead of setting it empty.
    LocaleVariables(const char* all, const char* messages, const char* lang) {
        set("LC_ALL", all);
        set("LC_MESSAGES", messages);
        set("LANG", lang);
    }
    // Puts every variable back as it was. A null saved value marks a variable that was unset, so
    // it is unset again rather than set to an empty value.
    ~LocaleVariables() {
        for (const auto& [name, value] : saved_) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
    // Copying is deleted so that only one object restores the variables, and they are put back
    // once.
    LocaleVariables(const LocaleVariables&) = delete;
    LocaleVariables& operator=(const LocaleVariables&) = delete;

private:
    void set(const char* name, const char* value) {
        // A null array records that the variable was not set at all, which tells the destructor to
        // unset it.
        saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }

    std::vector<std::pair<const char*, QByteArray>> saved_;
};

TEST(MessageLanguage, TheFirstLocaleVariableSetDecides) {
    struct LanguageCase {
        const char* all;
        const char* messages;
        const char* lang;
        bool japanese;
    };
    // The cases walk the precedence LC_ALL, then LC_MESSAGES, then LANG, skipping empty values.
    // For example, {"C", "ja_JP.UTF-8", "ja_JP.UTF-8"} is false because LC_ALL is set and decides
    // alone. "jv_ID" shows that the whole language code is compared.
    for (const LanguageCase& c : {
             LanguageCase{nullptr, nullptr, "ja_JP.UTF-8", true},
             LanguageCase{nullptr, nullptr, "ja_JP.eucJP", true},
             LanguageCase{nullptr, nullptr, "ja", true},
             LanguageCase{"ja_JP.UTF-8", nullptr, "C", true},
             LanguageCase{nullptr, "ja_JP.UTF-8", "en_US.UTF-8", true},
             LanguageCase{"", "", "ja_JP.UTF-8", true}, // empty is as good as unset
             LanguageCase{"C.UTF-8", nullptr, "ja_JP.UTF-8", false},
             LanguageCase{"C", "ja_JP.UTF-8", "ja_JP.UTF-8", false},
             LanguageCase{nullptr, "POSIX", "ja_JP.UTF-8", false},
             LanguageCase{nullptr, nullptr, "en_GB.UTF-8", false},
             LanguageCase{nullptr, nullptr, "jv_ID.UTF-8", false}, // Javanese, not Japanese
             LanguageCase{nullptr, nullptr, nullptr, false},
         }) {
        // An unset variable prints as "-", so a failing case shows which of the three were set.
        SCOPED_TRACE(testing::Message()
                     << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
                     << (c.lang ? c.lang : "-"));
        // The guard lives for one iteration only, so each case restores the environment before the
        // next one sets its own.
        const LocaleVariables locale(c.all, c.messages, c.lang);
        EXPECT_EQ(japaneseMessages(), c.japanese);
    }
}

} // namespace
