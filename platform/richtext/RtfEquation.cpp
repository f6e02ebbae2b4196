/*
 * Reads a formula written as nested backslash switches and rebuilds it as one line of text.
 * Sequence copies plain characters and hands each switch to Element, which collects the options
 * and reads the arguments by calling Sequence again one level deeper; Linear then joins the
 * finished argument texts around the operator. The methods share one read position that only moves
 * forward, so each must leave it where its caller goes on. At the depth limit Plain takes the
 * place of the recursion.
 */
#include "platform/richtext/RtfEquation.h"

#include <QStringList>
#include <algorithm>

namespace {

// Deeper formulas come from damaged or hostile files; their inner parts are read as plain text.
constexpr int kMaxDepth = 32;

// The two lists run in parallel: entry n of one belongs to entry n of the other, so they must be
// appended to together.
struct Switch {
    QChar name;
    QStringList options;      // each an option's letters, e.g. "up", "lc"
    QList<QChar> characters;  // the character each option gives (\lc\[), or a null one
};

class EquationReader {
public:
    explicit EquationReader(const QString& text) : text_(text) {}

    // Text up to the end of the argument it is in: a ')' or a separator at this depth, or the end.
    QString Sequence(int depth, bool inArguments) {
        QString out;
        while (at_ < text_.size()) {
            const QChar c = text_[at_];
            // The ending character is left unread, because Element has to see whether it was a ')'
            // or a separator. At the top level these characters are ordinary text.
            if (inArguments && (c == u')' || c == u',' || c == u';')) break;
            ++at_;
            if (c != u'\\') {
                out += c;
            } else if (at_ < text_.size() && !text_[at_].isLetter()) {
                out += text_[at_++];  // an escaped character: \( \) \, \\ .
            } else {
                // A lone backslash at the very end also comes here; it has no name and no
                // arguments, and gives no text.
                out += Element(depth);
            }
        }
        return out;
    }

private:
    QString Letters() {
        const qsizetype start = at_;
        while (at_ < text_.size() && text_[at_].isLetter()) ++at_;
        // Lower case makes \F and \f the same switch.
        return text_.mid(start, at_ - start).toLower();
    }

    void SkipSpaces() {
        while (at_ < text_.size() && text_[at_].isSpace()) ++at_;
    }

    // A switch after its backslash, with its options and its arguments.
    QString Element(int depth) {
        Switch element;
        const QString name = Letters();
        element.name = name.isEmpty() ? QChar() : name.front();
        for (;;) {
            SkipSpaces();
            // An option needs a backslash with a letter after it. Testing at_ + 1 first keeps the
            // look-ahead inside the text.
            if (at_ + 1 >= text_.size() || text_[at_] != u'\\' || !text_[at_ + 1].isLetter()) break;
            ++at_;
            const QString option = Letters();
            QChar character;
            // These options are followed by a character, often escaped. It is read even where
            // Linear has no use for it: in \b\lc\[(x) a leftover \[ would hide the '(' that starts
            // the arguments.
            if (option == u"lc" || option == u"rc" || option == u"bc" || option == u"fc" || option == u"vc") {
                if (at_ < text_.size() && text_[at_] == u'\\') ++at_;
                if (at_ < text_.size()) character = text_[at_++];
            } else {
                while (at_ < text_.size() && (text_[at_].isDigit() || text_[at_] == u'-')) ++at_;
            }
            element.options.append(option);
            element.characters.append(character);
        }
        QStringList arguments;
        if (at_ < text_.size() && text_[at_] == u'(') {
            ++at_;
            for (;;) {
                // Each argument is one level deeper than its element, so the recursion is bounded
                // by kMaxDepth however far the input nests.
                arguments.append(depth < kMaxDepth ? Sequence(depth + 1, true).trimmed() : Plain());
                // Steps over what ended the argument: ')' or the end of the text finishes the
                // list, a separator starts another argument. So (a,) gives "a" and an empty
                // argument, and () gives one empty argument.
                if (at_ >= text_.size() || text_[at_++] == u')') break;
            }
        }
        return Linear(element, arguments);
    }

    // Past the deepest level, the rest of an argument as it is written.
    QString Plain() {
        QString out;
        int open = 0;
        while (at_ < text_.size()) {
            const QChar c = text_[at_];
            // Parentheses are counted, so in g(x,y),z the first comma belongs to the text and the
            // second ends the argument.
            if (open == 0 && (c == u')' || c == u',' || c == u';')) break;
            open += c == u'(' ? 1 : c == u')' ? -1 : 0;
            out += c;
            ++at_;
        }
        return out;
    }

    static QChar Option(const Switch& element, const char* name) {
        const qsizetype found = element.options.indexOf(QLatin1String(name));
        return found < 0 ? QChar() : element.characters[found].isNull() ? QChar(u' ') : element.characters[found];
    }

    // A part that is more than one term goes in parentheses.
    static QString Term(const QString& part) {
        // x2 and 1.5 stay bare and a+b becomes (a+b). An empty part or a single character of
        // whatever kind stays bare too.
        const bool single = part.size() <= 1 || std::all_of(part.begin(), part.end(),
                                                            [](QChar c) { return c.isLetterOrNumber() || c == u'.'; });
        return single ? part : u'(' + part + u')';
    }

    static QString Linear(const Switch& element, const QStringList& arguments) {
        // value() gives an empty string for an argument that is absent, so short lists need no
        // check here.
        const QString first = arguments.value(0);
        switch (element.name.unicode()) {
        case u'f': return Term(first) + u'/' + Term(arguments.value(1));
        case u'r':
            // With a single argument there is no degree. An empty degree, as in \r(,x), reaches
            // the last return and also gives √x.
            if (arguments.size() < 2) return u'√' + Term(first);
            if (first == u"3") return u'∛' + Term(arguments[1]);
            if (first == u"4") return u'∜' + Term(arguments[1]);
            return first + u'√' + Term(arguments[1]);
        case u's': {
            const QString mark = !Option(element, "up").isNull()   ? QStringLiteral("^")
                                 : !Option(element, "do").isNull() ? QStringLiteral("_")
                                                                   : QString();
            return mark.isEmpty() ? arguments.join(u' ') : mark + Term(first);
        }
        case u'i': {
            const QChar sign = !Option(element, "su").isNull()   ? u'∑'
                               : !Option(element, "pr").isNull() ? u'∏'
                               : !Option(element, "fc").isNull() ? Option(element, "fc")
                                                                 : u'∫';
            QString text = sign;
            // An empty limit leaves out its mark as well. \i\su(i=1,n,x) gives ∑_(i=1)^n x, and
            // \i(,,x) gives ∫ x.
            if (!first.isEmpty()) text += u'_' + Term(first);
            if (!arguments.value(1).isEmpty()) text += u'^' + Term(arguments[1]);
            return text + u' ' + arguments.value(2);
        }
        case u'b': {
            // \bc sets both sides and wins over \lc and \rc: '[' is closed by ']', while a
            // character without a partner here, such as '|', is repeated.
            const QChar both = Option(element, "bc");
            const QChar left = !both.isNull()                    ? both
                               : !Option(element, "lc").isNull() ? Option(element, "lc")
                                                                 : QChar(u'(');
            QChar right = !Option(element, "rc").isNull() ? Option(element, "rc") : QChar(u')');
            if (!both.isNull())
                right = both == u'(' ? u')' : both == u'[' ? u']' : both == u'{' ? u'}' : both == u'<' ? u'>' : both;
            return left + arguments.join(u',') + right;
        }
        case u'l': return arguments.join(u',');
        case u'o': return arguments.join(QString());
        default: return arguments.join(u' ');  // \a, \x, \d and what the format does not name
        }
    }

    // A reference, so the string given to the constructor must outlive the reader.
    const QString& text_;
    qsizetype at_ = 0;
};

}  // namespace

QString RtfEquationText(const QString& equation) { return EquationReader(equation).Sequence(0, false).trimmed(); }
