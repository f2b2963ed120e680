/*
 * Splits one script line into words and quoted tokens, and converts text the other way for output.
 * The tokenizer works in a single pass with one index and reports the first error as text, leaving
 * line numbers to its caller. QuoteScenarioText writes the same three escapes that the tokenizer
 * reads.
 */
#include "sim/lib/scenario_tokenizer.h"

namespace vk {
namespace {

// Treating a carriage return as a blank lets lines that end in CR LF parse like the others.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

std::optional<std::string> TokenizeScenarioLine(std::string_view line,
                                                std::vector<ScenarioToken>& tokens) {
    tokens.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (IsBlank(c)) {
            ++i;
            continue;
        }
        // A # also ends an unquoted word, so "wait 2#pause" gives wait and 2. Inside quotes it is
        // ordinary text.
        if (c == '#') break;
        ScenarioToken token;
        if (c == '"') {
            // Remembered because the text alone no longer shows it, and later checks treat a
            // quoted word differently.
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                if (q != '\\') {
                    token.text += q;
                    continue;
                }
                // A backslash as the last character leaves the token open, so the line is reported
                // as an unterminated quote.
                if (i >= line.size()) break;
                const char e = line[i++];
                switch (e) {
                    case '"':
                        token.text += '"';
                        break;
                    case '\\':
                        token.text += '\\';
                        break;
                    case 'n':
                        token.text += '\n';
                        break;
                    default:
                        return std::string("unknown escape \\") + e +
                               " in a quoted token (use \\\", \\n or \\\\)";
                }
            }
            if (!closed) return std::string("unterminated quote");
            // "a"b would be two readings of one token; ask for a blank instead of guessing.
            if (i < line.size() && !IsBlank(line[i]) && line[i] != '#') {
                return std::string("a closing quote must be followed by a blank");
            }
        } else {
            while (i < line.size() && !IsBlank(line[i]) && line[i] != '#') {
                if (line[i] == '"')
                    return std::string("a quote inside a word; quote the whole token");
                token.text += line[i++];
            }
        }
        // An empty pair of quotes still yields a token, which is how a script passes an empty
        // string.
        tokens.push_back(std::move(token));
    }
    return std::nullopt;
}

// Reading the result back with TokenizeScenarioLine gives the original text: a"b is written as
// "a\"b".
std::string QuoteScenarioText(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

std::string CleanScenarioMessage(std::string_view message) {
    std::string out;
    out.reserve(message.size());
    for (const char c : message) {
        // Bytes from 0x80 up may be negative as plain char and would then fall below 0x20; as
        // unsigned they pass unchanged, which keeps UTF-8 text intact.
        const auto u = static_cast<unsigned char>(c);
        // Tested before the general control range, which would otherwise turn these three into
        // question marks.
        if (c == '\t' || c == '\n' || c == '\r') {
            out += ' ';
        } else if (u < 0x20 || u == 0x7f) {
            out += '?';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace vk
