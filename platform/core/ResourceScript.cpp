/*
 * Parses resource scripts in two stages: a tokenizer splits the text into words, numbers, quoted
 * texts and single signs, and a reader above it gathers the resources in a holding structure. The
 * table is touched only after the whole script has been read, so a parse error leaves it as it
 * was. Numbered texts are decoded on the way, while dialogs and menus are cut out as raw slices of
 * the script. Errors travel as exceptions that carry the line and become a false result at the
 * entry point.
 */
#include "platform/core/ResourceScript.h"

#include <cctype>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/core/CString.h"

namespace platform {
namespace {

struct Token {
    enum Kind { End, Word, Number, Text, Sign } kind = End;
    std::string text;  // the word, the decoded text or the sign
    long long value = 0;
    // Byte offsets into the script; ReadBlock cuts a resource's raw text out by them.
    std::size_t begin = 0, end = 0;
    int line = 1;
};

// Views the text without copying it, so the text must outlive the object. A #define is taken in
// while blanks are skipped: it never appears as a token, and its name is known only from that
// place onwards.
class Script {
public:
    explicit Script(std::string_view s) : m_s(s) {}

    Token Next() {
        SkipBlank();
        Token t;
        t.begin = m_pos;
        t.line = m_line;
        // The end can be read again and again: each further call gives another End token.
        if (m_pos >= m_s.size()) {
            t.end = m_pos;
            return t;
        }
        const char c = m_s[m_pos];
        if (c == '"') {
            t.kind = Token::Text;
            ++m_pos;
            for (;;) {
                // A text may run over several lines, so the message names the line where it began.
                if (m_pos >= m_s.size()) Fail(t.line, "unterminated text");
                const char d = m_s[m_pos++];
                if (d == '"') {
                    // A doubled quote is one quote inside the text: "a ""b""" decodes to a "b".
                    if (m_pos < m_s.size() && m_s[m_pos] == '"') {
                        t.text += '"';
                        ++m_pos;
                        continue;
                    }
                    break;
                }
                if (d == '\\' && m_pos < m_s.size()) {
                    const char e = m_s[m_pos++];
                    t.text += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
                    continue;
                }
                if (d == '\n') ++m_line;
                t.text += d;
            }
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // Letters are taken along with the digits, so that 0x1F stays one token and 12ab is
            // refused as a whole instead of splitting into a number and a word.
            t.kind = Token::Number;
            while (m_pos < m_s.size() && std::isalnum(static_cast<unsigned char>(m_s[m_pos]))) t.text += m_s[m_pos++];
            t.value = ParseNumber(t.text, t.line);
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            t.kind = Token::Word;
            while (m_pos < m_s.size() && (std::isalnum(static_cast<unsigned char>(m_s[m_pos])) || m_s[m_pos] == '_'))
                t.text += m_s[m_pos++];
        } else {
            t.kind = Token::Sign;
            t.text = std::string(1, c);
            ++m_pos;
        }
        t.end = m_pos;
        return t;
    }

    // The #define lines met so far, to stand before each dialog's own text.
    const std::string& DefineLines() const { return m_defineLines; }
    const std::map<std::string, long long>& Defines() const { return m_defines; }
    std::string_view Slice(std::size_t begin, std::size_t end) const { return m_s.substr(begin, end - begin); }
    int Line() const { return m_line; }

    [[noreturn]] static void Fail(int line, const std::string& why) {
        throw std::runtime_error("line " + std::to_string(line) + ": " + why);
    }

private:
    static long long ParseNumber(const std::string& s, int line) {
        std::string digits = s;
        // A trailing L (long) is allowed, as resource compilers allow it.
        if (!digits.empty() && (digits.back() == 'L' || digits.back() == 'l')) digits.pop_back();
        try {
            std::size_t used = 0;
            // Base 0 lets the prefix choose: 0x1F is 31, 010 is 8. The count of used characters
            // catches leftovers, and a value too large throws and ends in the same failure below.
            const long long v = std::stoll(digits, &used, 0);
            if (used == digits.size()) return v;
        } catch (const std::exception&) {
        }
        Fail(line, "bad number " + s);
    }

    void SkipBlank() {
        for (;;) {
            while (m_pos < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[m_pos]))) {
                if (m_s[m_pos] == '\n') ++m_line;
                ++m_pos;
            }
            // The position never passes the end of the text, so substr gives an empty view there
            // and does not throw.
            if (m_s.substr(m_pos, 2) == "//") {
                while (m_pos < m_s.size() && m_s[m_pos] != '\n') ++m_pos;
            } else if (m_s.substr(m_pos, 2) == "/*") {
                const auto end = m_s.find("*/", m_pos + 2);
                if (end == std::string_view::npos) Fail(m_line, "unterminated comment");
                // Line ends inside the comment are counted, or later messages would name too early
                // a line.
                for (std::size_t i = m_pos; i < end; ++i)
                    if (m_s[i] == '\n') ++m_line;
                m_pos = end + 2;
            } else if (m_pos < m_s.size() && m_s[m_pos] == '#') {
                const auto end = m_s.find('\n', m_pos);
                const std::string_view line =
                    m_s.substr(m_pos, end == std::string_view::npos ? std::string_view::npos : end - m_pos);
                // Stops on the line end, not after it, so that the blank loop above counts the
                // line.
                m_pos = end == std::string_view::npos ? m_s.size() : end;
                Define(line);
            } else {
                return;
            }
        }
    }

    // "#define NAME number"; other directives (#include of the id headers) are skipped.
    void Define(std::string_view line) {
        if (line.rfind("#define", 0) != 0) return;
        m_defineLines += std::string(line) + "\n";
        // A second tokenizer reads name and value from the rest of the line, which also drops a
        // trailing comment.
        Script rest(line.substr(7));
        const Token name = rest.Next();
        if (name.kind != Token::Word) Fail(m_line, "#define without a name");
        const Token value = rest.Next();
        // A value that is neither a number nor a known name defines nothing here; the name fails
        // only if it is used as a resource number. The line itself still goes before the dialogs.
        if (value.kind == Token::Number) {
            m_defines[name.text] = value.value;
        } else if (value.kind == Token::Word && m_defines.count(value.text)) {
            // The value is copied: after A is 5 and B is A, a later change of A leaves B at 5.
            m_defines[name.text] = m_defines[value.text];
        }
    }

    std::string_view m_s;
    std::size_t m_pos = 0;
    int m_line = 1;
    std::string m_defineLines;
    std::map<std::string, long long> m_defines;
};

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool IsBegin(const Token& t) {
    return (t.kind == Token::Word && Upper(t.text) == "BEGIN") || (t.kind == Token::Sign && t.text == "{");
}
bool IsEnd(const Token& t) {
    return (t.kind == Token::Word && Upper(t.text) == "END") || (t.kind == Token::Sign && t.text == "}");
}

// Accepts a number or a name defined earlier in the script, from 0 to 65535; 65536 is refused.
UINT IdOf(const Script& script, const Token& t) {
    long long v = -1;
    if (t.kind == Token::Number) {
        v = t.value;
    } else if (t.kind == Token::Word) {
        const auto it = script.Defines().find(t.text);
        if (it == script.Defines().end()) Script::Fail(t.line, "unknown name " + t.text);
        v = it->second;
    } else {
        Script::Fail(t.line, "expected a resource number");
    }
    if (v < 0 || v > 0xFFFF) Script::Fail(t.line, "resource number out of range: " + std::to_string(v));
    return static_cast<UINT>(v);
}

// Holds everything read until the script is known to parse. Script order is kept, so when an id
// occurs twice the later entry replaces the earlier one in the table.
struct Found {
    std::vector<std::pair<UINT, std::u16string>> strings;
    std::vector<std::pair<std::pair<ResourceType, UINT>, std::string>> data;
};

void ReadStringTable(Script& script, Found& found) {
    Token t = script.Next();
    // Options before the block (LANGUAGE, DISCARDABLE ...) carry nothing here.
    while (t.kind != Token::End && !IsBegin(t)) t = script.Next();
    if (t.kind == Token::End) Script::Fail(script.Line(), "STRINGTABLE without BEGIN");
    for (t = script.Next(); !IsEnd(t); t = script.Next()) {
        // IsEnd does not match the end of the script, so a missing END has to be caught here.
        if (t.kind == Token::End) Script::Fail(script.Line(), "STRINGTABLE without END");
        const UINT id = IdOf(script, t);
        Token text = script.Next();
        // The comma between number and text is optional.
        if (text.kind == Token::Sign && text.text == ",") text = script.Next();
        if (text.kind != Token::Text) Script::Fail(text.line, "expected the text of " + std::to_string(id));
        found.strings.emplace_back(id, CString::FromUtf8(text.text).str());
    }
}

// A dialog or menu: its whole text from the number to the END that closes its first block.
std::string ReadBlock(Script& script, const Token& first) {
    // Depth counts open blocks: a menu with one popup goes 1, 2, 1, 0 and ends at the 0. BEGIN or
    // END within quotes is a text token and does not count.
    int depth = 0;
    bool opened = false;
    for (Token t = script.Next();; t = script.Next()) {
        if (t.kind == Token::End) Script::Fail(first.line, "resource without its END");
        if (IsBegin(t)) {
            ++depth;
            opened = true;
        } else if (IsEnd(t)) {
            if (--depth < 0) Script::Fail(t.line, "END without BEGIN");
            if (opened && depth == 0) return std::string(script.Slice(first.begin, t.end)) + "\n";
        }
    }
}

void Read(std::string_view text, Found& found) {
    Script script(text);
    for (Token t = script.Next(); t.kind != Token::End; t = script.Next()) {
        // STRINGTABLE and LANGUAGE have no number before them, so both are tested before IdOf,
        // which would refuse them as unknown names.
        if (t.kind == Token::Word && Upper(t.text) == "STRINGTABLE") {
            ReadStringTable(script, found);
            continue;
        }
        // The three tokens dropped are the primary language, the comma and the sublanguage.
        if (t.kind == Token::Word && Upper(t.text) == "LANGUAGE") {
            // "LANGUAGE primary, sub": the tag is ignored, as the program ignores it.
            for (int i = 0; i < 3; ++i) script.Next();
            continue;
        }
        const UINT id = IdOf(script, t);
        const Token kind = script.Next();
        const std::string type = kind.kind == Token::Word ? Upper(kind.text) : "";
        if (type == "DIALOGEX" || type == "DIALOG") {
            const std::string block = ReadBlock(script, t);
            // The block has been read by now, so a #define inside it is also among the lines put
            // in front.
            found.data.push_back({{ResourceType::Dialog, id}, script.DefineLines() + block});
        } else if (type == "MENU" || type == "MENUEX") {
            found.data.push_back({{ResourceType::Menu, id}, ReadBlock(script, t)});
        } else {
            // One resource of another type refuses the whole script, including what was gathered
            // before it.
            Script::Fail(kind.line, "resource type not kept in scripts: " + kind.text);
        }
    }
}

}  // namespace

bool AddResourceScript(ResourceTable& table, std::string_view script, std::string* error) {
    Found found;
    try {
        Read(script, found);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    for (auto& [id, text] : found.strings) table.AddString(id, std::move(text));
    // The bytes are the script's own UTF-8 text, with no terminating zero.
    for (auto& [key, text] : found.data)
        table.AddData(key.first, key.second, std::vector<BYTE>(text.begin(), text.end()));
    return true;
}

}  // namespace platform
