// The dialog host's NAME=VALUE arguments of a kind, checked against the names the kind takes. A word that is
// no NAME=VALUE, a name the kind does not take or a value that is no number where one is asked for throws
// std::invalid_argument with the reason; the host prints it and ends.
#pragma once

#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// "a, b or c".
inline std::string HOST_Join(const std::set<std::string>& words)
{
    std::string text;
    size_t i = 0;
    for (const std::string& word : words) {
        if (i > 0) text += i + 1 == words.size() ? " or " : ", ";
        text += word;
        ++i;
    }
    return text;
}

class CArguments {
public:
    CArguments(const std::string& kind, const std::vector<std::string>& words, std::set<std::string> names)
    {
        names.insert("timeout");
        for (const std::string& word : words) {
            const size_t nEquals = word.find('=');
            if (nEquals == std::string::npos)
                Refuse("'" + word + "' is not NAME=VALUE (NAME: " + HOST_Join(names) + ")");
            const std::string name = word.substr(0, nEquals);
            if (!names.count(name)) Refuse(kind + " takes no argument '" + name + "': " + HOST_Join(names));
            m_values[name] = word.substr(nEquals + 1);
        }
    }
    int Int(const std::string& name, int nDefault) const
    {
        const auto it = m_values.find(name);
        if (it == m_values.end()) return nDefault;
        int n = 0;
        if (!Whole(it->second, n))
            Refuse(name + "=" + it->second + " is not a whole number of -1000000000 to 1000000000");
        return n;
    }
    std::string Text(const std::string& name, const std::string& sDefault) const
    {
        const auto it = m_values.find(name);
        return it == m_values.end() ? sDefault : it->second;
    }
    bool Has(const std::string& name) const { return m_values.count(name) != 0; }
    // A comma-separated list of whole numbers; none when not given.
    std::vector<int> List(const std::string& name) const
    {
        std::vector<int> values;
        const std::string text = Text(name, "");
        for (size_t nStart = 0; nStart < text.size();) {
            size_t nEnd = text.find(',', nStart);
            if (nEnd == std::string::npos) nEnd = text.size();
            int n = 0;
            if (!Whole(text.substr(nStart, nEnd - nStart), n)) Refuse(name + "=" + text + " is not a list of numbers");
            values.push_back(n);
            nStart = nEnd + 1;
        }
        return values;
    }

private:
    [[noreturn]] static void Refuse(const std::string& reason) { throw std::invalid_argument(reason); }
    static bool Whole(const std::string& text, int& n)
    {
        char* pEnd = nullptr;
        const long l = std::strtol(text.c_str(), &pEnd, 10);
        if (text.empty() || *pEnd || l < -1000000000L || l > 1000000000L) return false;
        n = static_cast<int>(l);
        return true;
    }

    std::map<std::string, std::string> m_values;
};
