/*
 * Finds the numbers that C++ source text hands to a fixed set of calls by scanning it with regular
 * expressions and a small expression parser, without compiling it. SResolver blanks comments and
 * literals, gathers constants and function bodies per file, and evaluates integer expressions as
 * seen from a given file. SCollector starts from the seeded callees in Run and looks at one
 * argument of each call. A number is recorded, a function parameter makes the surrounding function
 * a further callee to scan, and a struct field leads to the tables that fill it. Calls are scanned
 * to the end before tables, because scanning calls is what discovers the fields. Uses then drops
 * repeated finds of the same place.
 */
#include "SourceNumbers.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <optional>

namespace SourceNumbers {

namespace {

// Comments and the insides of string and character literals become blanks, offsets kept:
// a number in a comment or a text is no number the console hands on.
QString Strip(const QString &text)
{
    // Blanks are written to a copy while the tests read the untouched text, so a character already
    // blanked can still be compared. Equal length is what lets offsets found in the stripped text
    // serve as offsets in the source.
    QString out = text;
    const int n = text.size();
    for (int i = 0; i < n;) {
        const QChar c = text[i];
        if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('/')) {
            while (i < n && text[i] != QLatin1Char('\n'))
                out[i++] = QLatin1Char(' ');
        } else if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            const int end = text.indexOf(QLatin1String("*/"), i + 2);
            const int stop = end < 0 ? n : end + 2;
            // Newlines survive because the macro pattern works line by line and would otherwise
            // join a definition to the line after it.
            for (; i < stop; ++i)
                out[i] = text[i] == QLatin1Char('\n') ? QLatin1Char('\n') : QLatin1Char(' ');
        } else if (c == QLatin1Char('R') && i + 1 < n && text[i + 1] == QLatin1Char('"')
                   && (i == 0 || !(text[i - 1].isLetterOrNumber() || text[i - 1] == QLatin1Char('_')))) {
            // A raw string ends only at its own delimiter, and quotes or backslashes inside mean
            // nothing. For R"x(a)x" the delimiter is "x", the end is the bracket before the second
            // x, and stop is end + 2, the closing quote.
            const int open = text.indexOf(QLatin1Char('('), i + 2);
            const QString delimiter = text.mid(i + 2, open - i - 2);
            const int end = text.indexOf(QLatin1Char(')') + delimiter + QLatin1Char('"'), open);
            const int stop = end < 0 ? n : end + delimiter.size() + 1;
            for (i += 2; i < stop; ++i)
                out[i] = text[i] == QLatin1Char('\n') ? QLatin1Char('\n') : QLatin1Char(' ');
            // The loop stopped on the closing quote; stepping over it keeps it from being read as
            // the start of a new literal.
            ++i;
        } else if (c == QLatin1Char('"') || (c == QLatin1Char('\'') && !(i > 0 && text[i - 1].isDigit()))) {
            // The quotes themselves stay and only the inside is blanked. An apostrophe after a
            // digit does not get here, since it separates digits, as in 1'000.
            ++i;
            // Stopping at the newline limits an unpaired quote to its own line instead of blanking
            // the code below it.
            while (i < n && text[i] != c && text[i] != QLatin1Char('\n')) {
                // A backslash takes the next character with it, so an escaped quote does not end
                // the literal.
                if (text[i] == QLatin1Char('\\') && i + 1 < n)
                    out[i++] = QLatin1Char(' ');
                out[i++] = QLatin1Char(' ');
            }
            ++i;
        } else {
            ++i;
        }
    }
    return out;
}

// The index past the bracket that closes the one at open; -1 when it does not close.
int Closing(const QString &text, int open)
{
    const QChar in = text[open];
    const QChar out = in == QLatin1Char('(') ? QLatin1Char(')') : in == QLatin1Char('{') ? QLatin1Char('}') : QLatin1Char(']');
    // Only the kind of bracket found at open is counted. For "(a(b))" from 0 the depth goes 1, 2,
    // 1, 0 and the result is 6, one past the last bracket, which is why callers subtract 2 to get
    // the length of the inside.
    int depth = 0;
    for (int i = open; i < text.size(); ++i) {
        if (text[i] == in)
            ++depth;
        else if (text[i] == out && --depth == 0)
            return i + 1;
    }
    return -1;
}

// The parts of a list split at its top-level commas.
QStringList SplitTop(const QString &list)
{
    QStringList parts;
    // Commas inside brackets belong to the part: "f(1, 2), 3" gives "f(1, 2)" and "3".
    int depth = 0;
    int start = 0;
    for (int i = 0; i < list.size(); ++i) {
        const QChar c = list[i];
        if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            parts << list.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    const QString last = list.mid(start).trimmed();
    // An empty list gives no parts, but a trailing comma gives an empty last one: "a," becomes "a"
    // and "". Callers have to pass over that empty part.
    if (!last.isEmpty() || !parts.isEmpty())
        parts << last;
    return parts;
}

// A constant as written, not yet evaluated. The file is kept because the names inside the
// expression must be looked up from where the constant stands, not from where it is used.
struct SDefinition
{
    QString file;
    QString expression;
};

// A function body with its span in the stripped text: begin is the first character of the name
// with its qualifiers, end is one past the closing brace. The place of a name in parameters equals
// the place of the argument in a call.
struct SFunction
{
    int begin;
    int end;
    QString name;
    QStringList parameters;
};

// What is known of one source: its text after Strip, and the bare names, without directories, of
// the files it includes in quotes.
struct SFile
{
    QString text;
    QStringList includes;
    std::vector<SFunction> functions;
};

// The result of evaluating an expression.
struct SValue
{
    long value = 0;
    // False when an unresolved term was added: the value is where an index starts.
    bool exact = true;
    // The constant the whole expression consists of; arithmetic clears it, since a sum is no
    // longer that constant.
    QString name;
};

// Casts and conversions that keep the value.
bool IsCast(const QString &name)
{
    static const QSet<QString> casts {QStringLiteral("EParamID"), QStringLiteral("int"), QStringLiteral("unsigned"),
                                      QStringLiteral("quint8"), QStringLiteral("quint16"), QStringLiteral("quint32"),
                                      QStringLiteral("qint32"), QStringLiteral("uint"), QStringLiteral("long"),
                                      QStringLiteral("static_cast"), QStringLiteral("EDiagnosticComponent")};
    return casts.contains(name);
}

// A statement such as "if (x) {" has the same shape as a function header, so FindFunctions uses
// this to leave such words out.
bool IsKeyword(const QString &name)
{
    static const QSet<QString> words {QStringLiteral("if"), QStringLiteral("for"), QStringLiteral("while"),
                                      QStringLiteral("switch"), QStringLiteral("catch"), QStringLiteral("return"),
                                      QStringLiteral("sizeof"), QStringLiteral("defined"), QStringLiteral("decltype")};
    return words.contains(name);
}

// Answers what an expression is worth in a given file. The constructor only collects definitions
// as text; they are evaluated on demand and remembered. The const methods change the mutable parse
// state and caches, so one object must not be used from two threads at once.
class SResolver
{
public:
    explicit SResolver(const SSources &sources)
    {
        // This pattern is run on the unstripped source, because Strip blanks the quoted path it
        // needs.
        static const QRegularExpression include(QStringLiteral("^[ \\t]*#[ \\t]*include[ \\t]*\"([^\"]+)\""),
                                                QRegularExpression::MultilineOption);
        // Takes the name and the text of the value, for "constexpr int A = B + 1;" as well as
        // "const int A {5};". An array does not match, since its square bracket stands where the
        // equals sign or brace is expected.
        static const QRegularExpression constant(
            QStringLiteral("\\b(?:constexpr|const)\\s+(?:static\\s+)?(?:unsigned\\s+|signed\\s+)?[A-Za-z_][\\w:]*"
                           "(?:\\s*<[^<>;]*>)?\\s+([A-Za-z_]\\w*)\\s*(?:=|\\{)\\s*([^;{}]*?)\\s*\\}?\\s*;"));
        // A blank must follow the name, so macros with parameters and include guards without a
        // value are not taken for constants.
        static const QRegularExpression macro(QStringLiteral("^[ \\t]*#[ \\t]*define[ \\t]+([A-Za-z_]\\w*)[ \\t]+([^\\n]+)$"),
                                              QRegularExpression::MultilineOption);
        static const QRegularExpression enumeration(
            QStringLiteral("\\benum\\s+(?:class\\s+|struct\\s+)?(?:[A-Za-z_]\\w*\\s*)?(?::\\s*[\\w:\\s]+?)?\\{([^{}]*)\\}"));
        for (auto source = sources.cbegin(); source != sources.cend(); ++source) {
            SFile &file = m_Files[source.key()];
            file.text = Strip(source.value());
            // Includes are matched by bare file name, so two files of the same name in different
            // directories are both candidates for one include line.
            m_ByName.insert(QFileInfo(source.key()).fileName(), source.key());
            for (auto m = include.globalMatch(source.value()); m.hasNext();)
                file.includes << QFileInfo(m.next().captured(1)).fileName();
            for (auto m = constant.globalMatch(file.text); m.hasNext();) {
                const auto found = m.next();
                m_Definitions.insert(found.captured(1), {source.key(), found.captured(2)});
            }
            for (auto m = macro.globalMatch(file.text); m.hasNext();) {
                const auto found = m.next();
                m_Definitions.insert(found.captured(1), {source.key(), found.captured(2)});
            }
            for (auto m = enumeration.globalMatch(file.text); m.hasNext();) {
                QString previous;
                for (const QString &entry : SplitTop(m.next().captured(1))) {
                    const int equals = entry.indexOf(QLatin1Char('='));
                    const QString name = (equals < 0 ? entry : entry.left(equals)).trimmed();
                    // The empty part after a trailing comma is no enumerator.
                    if (name.isEmpty())
                        continue;
                    // An enumerator without a value is written as an expression on the one before
                    // it: "A = 5, B, C" stores "5", "A + 1" and "B + 1". The first one without a
                    // value gets "0". Evaluating C thus walks back to A.
                    const QString value = equals >= 0       ? entry.mid(equals + 1).trimmed()
                                          : previous.isEmpty() ? QStringLiteral("0")
                                                               : previous + QStringLiteral(" + 1");
                    m_Definitions.insert(name, {source.key(), value});
                    previous = name;
                }
            }
            // Must come after the text has been stripped, as brackets in comments or strings would
            // upset the matching.
            FindFunctions(file);
        }
    }

    const QMap<QString, SFile> &Files() const { return m_Files; }
    // The headers a file includes, and theirs.
    QSet<QString> Reached(const QString &file) const { return ReachedFrom(file); }

    // Evaluates the expression with names looked up from file; depth counts how many definitions
    // deep the call is. Gives nothing for an empty expression or one the parser does not
    // understand, and an inexact value when only part of a sum resolved.
    std::optional<SValue> Evaluate(const QString &expression, const QString &file, int depth = 0) const
    {
        // Re-entered for the constants an expression names: the outer parse is kept.
        const QStringList tokens = m_Tokens;
        const int at = m_At;
        const QString outerFile = m_File;
        const int outerDepth = m_Depth;
        m_Tokens = Tokenize(expression);
        m_At = 0;
        m_File = file;
        m_Depth = depth;
        std::optional<SValue> value;
        if (!m_Tokens.isEmpty()) {
            value = Additive();
            // The whole expression must be used up. In "5 )" the parser stops before the bracket,
            // and the 5 alone would be a wrong answer.
            if (m_At != m_Tokens.size())
                value.reset();
        }
        // Put back on the way out, whether or not a value was found, so that the outer parse goes
        // on at its own token.
        m_Tokens = tokens;
        m_At = at;
        m_File = outerFile;
        m_Depth = outerDepth;
        return value;
    }

    // The function whose header or body holds the offset, innermost first.
    const SFunction *Enclosing(const QString &file, int offset) const
    {
        const SFunction *found = nullptr;
        const auto at = m_Files.constFind(file);
        if (at == m_Files.constEnd())
            return nullptr;
        // Of the functions that span the offset, the one starting last is the innermost, as bodies
        // nest.
        for (const SFunction &function : at->functions) {
            if (function.begin <= offset && offset < function.end
                && (!found || function.begin >= found->begin))
                found = &function;
        }
        return found;
    }

private:
    void FindFunctions(SFile &file)
    {
        // Matches from the bracket that closes a parameter list, over qualifiers and a
        // constructor's initializer list, to the brace that opens the body. A declaration ending
        // in a semicolon does not match.
        static const QRegularExpression body(QStringLiteral(
            "\\)\\s*(?:const\\s*)?(?:noexcept\\s*)?(?:override\\s*)?(?:final\\s*)?(?::(?:[^;{}]|\\{[^{}]*\\})*?)?\\{"));
        const QString &text = file.text;
        for (auto m = body.globalMatch(text); m.hasNext();) {
            const auto found = m.next();
            const int close = found.capturedStart();
            // Back to the opening bracket of the parameter list.
            int depth = 0;
            int open = close;
            // Walking backwards, closing brackets raise the depth and opening ones lower it. The
            // first character seen is the closing bracket itself, so the depth starts at 1, and
            // brackets inside default arguments are passed over.
            for (; open >= 0; --open) {
                if (text[open] == QLatin1Char(')'))
                    ++depth;
                else if (text[open] == QLatin1Char('(') && --depth == 0)
                    break;
            }
            // At -1 the list has no opening bracket, and at 0 there is no room for a name before
            // it.
            if (open <= 0)
                continue;
            int nameEnd = open;
            while (nameEnd > 0 && text[nameEnd - 1].isSpace())
                --nameEnd;
            int nameBegin = nameEnd;
            while (nameBegin > 0 && (text[nameBegin - 1].isLetterOrNumber() || text[nameBegin - 1] == QLatin1Char('_')
                                     || text[nameBegin - 1] == QLatin1Char(':') || text[nameBegin - 1] == QLatin1Char('~')))
                --nameBegin;
            // Only the last part is kept, "Bar" for "TFoo::Bar", since the callees of sinks are
            // compared without their class.
            const QString name = text.mid(nameBegin, nameEnd - nameBegin).section(QStringLiteral("::"), -1);
            // Drops lambdas, which have no name here, destructors, whose name starts with a tilde,
            // and control statements.
            if (name.isEmpty() || !(name[0].isLetter() || name[0] == QLatin1Char('_')) || IsKeyword(name))
                continue;
            const int end = Closing(text, found.capturedEnd() - 1);
            if (end < 0)
                continue;
            SFunction function {nameBegin, end, name, {}};
            for (const QString &parameter : SplitTop(text.mid(open + 1, close - open - 1))) {
                // The default value is cut off first, so that "int a = b" yields a and not b.
                QString declared = parameter.section(QLatin1Char('='), 0, 0).trimmed();
                static const QRegularExpression last(QStringLiteral("([A-Za-z_]\\w*)\\s*(?:\\[[^\\]]*\\])?$"));
                function.parameters << last.match(declared).captured(1);
            }
            file.functions.push_back(function);
        }
    }

    static QStringList Tokenize(const QString &expression)
    {
        // Order matters among the alternatives: hexadecimal before decimal, or "0x10" would be
        // read as 0 and x10, and the arrow before the minus. The suffix letters lie outside the
        // captured group, so "0x10u" becomes "0x10".
        static const QRegularExpression token(QStringLiteral(
            "\\s*(0[xX][0-9a-fA-F]+|\\d+|[A-Za-z_]\\w*(?:\\s*::\\s*[A-Za-z_]\\w*)*|->|::|[-+*/()<>.\\[\\]?:,&|!=~^%])[uUlL]*"));
        QStringList tokens;
        int at = 0;
        while (at < expression.size()) {
            // Anchored, so that a character outside the grammar is noticed instead of skipped.
            const auto m = token.match(expression, at, QRegularExpression::NormalMatch,
                                       QRegularExpression::AnchoredMatchOption);
            if (!m.hasMatch()) {
                if (expression.mid(at).trimmed().isEmpty())
                    break;
                // A token that neither Primary nor SkipTerm accepts, which makes the evaluation
                // fail as a whole.
                return {QStringLiteral("#")};
            }
            static const QRegularExpression space(QStringLiteral("\\s+"));
            QString captured = m.captured(1);
            // Joins "A :: B" into "A::B", so that the qualifier can be split off later.
            captured.remove(space);
            tokens << captured;
            at = m.capturedEnd();
        }
        return tokens;
    }

    // The empty string past the end lets the parser compare the next token without checking the
    // bounds each time.
    QString Peek() const { return m_At < m_Tokens.size() ? m_Tokens[m_At] : QString(); }

    // Sums of terms; an unresolved term added leaves the sum where an index starts.
    std::optional<SValue> Additive() const
    {
        // Stays empty until a term resolves. With First = 100, "First + boom" gives 100, not
        // exact; "boom" alone gives nothing.
        std::optional<SValue> sum;
        bool unresolved = false;
        int sign = 1;
        bool first = true;
        for (;;) {
            if (!first) {
                if (Peek() == QLatin1String("+"))
                    sign = 1;
                else if (Peek() == QLatin1String("-"))
                    sign = -1;
                else
                    break;
                ++m_At;
            }
            const std::optional<SValue> term = Multiplicative();
            if (!term) {
                unresolved = true;
                // Multiplicative has gone back to the start of the failed term, so this passes
                // over the whole of it and the loop finds the next sign.
                if (!SkipTerm())
                    return std::nullopt;
            } else if (!sum) {
                sum = term;
                // The name is kept here, as a sum of one term is still that constant.
                sum->value *= sign;
            } else {
                sum->value += sign * term->value;
                sum->exact = sum->exact && term->exact;
                sum->name.clear();
            }
            first = false;
        }
        if (sum && unresolved) {
            sum->exact = false;
            sum->name.clear();
        }
        return sum;
    }

    // Past a term that cannot be resolved: names, members, calls, indexes.
    bool SkipTerm() const
    {
        int depth = 0;
        const int start = m_At;
        while (m_At < m_Tokens.size()) {
            const QString t = m_Tokens[m_At];
            if (t == QLatin1String("(") || t == QLatin1String("["))
                ++depth;
            else if (t == QLatin1String(")") || t == QLatin1String("]")) {
                // A closing bracket that was not opened within the term belongs to the caller,
                // which is waiting for it.
                if (depth == 0)
                    break;
                --depth;
            } else if (depth == 0 && (t == QLatin1String("+") || t == QLatin1String("-")) && m_At > start)
                break;
            else if (depth == 0 && (t == QLatin1String("?") || t == QLatin1String(",") || t == QLatin1String("#")))
                return false;
            ++m_At;
        }
        // At least one token must have been passed for the term to count.
        return m_At > start;
    }

    // A product resolves entirely or not at all: "2 * boom" has no starting value as a sum does.
    // On failure the position returns to the start of the term.
    std::optional<SValue> Multiplicative() const
    {
        const int start = m_At;
        std::optional<SValue> product = Primary();
        while (product && (Peek() == QLatin1String("*") || Peek() == QLatin1String("/"))) {
            const bool times = Peek() == QLatin1String("*");
            ++m_At;
            const std::optional<SValue> factor = Primary();
            // Rejects an inexact factor, which would scale an unknown part, and a division by
            // zero.
            if (!factor || !factor->exact || (!times && factor->value == 0))
                product.reset();
            else {
                product->value = times ? product->value * factor->value : product->value / factor->value;
                product->name.clear();
            }
        }
        // A term that goes on (a member, an index, a comparison) is no constant.
        const QString next = Peek();
        // Only a sign, a closing bracket or the end may follow. In "A < 3" the A must not pass for
        // the value of the whole.
        if (product && !next.isEmpty() && next != QLatin1String("+") && next != QLatin1String("-")
            && next != QLatin1String(")"))
            product.reset();
        if (!product)
            m_At = start;
        return product;
    }

    // Reads a number, a named constant, a bracketed sum, a negation or a value-keeping cast. It
    // may leave the position in the middle on failure; Multiplicative restores it.
    std::optional<SValue> Primary() const
    {
        const QString t = Peek();
        if (t.isEmpty())
            return std::nullopt;
        if (t == QLatin1String("-")) {
            ++m_At;
            std::optional<SValue> value = Primary();
            if (value) {
                value->value = -value->value;
                value->name.clear();
            }
            return value;
        }
        if (t == QLatin1String("(")) {
            ++m_At;
            std::optional<SValue> inner = Additive();
            if (!inner || Peek() != QLatin1String(")"))
                return std::nullopt;
            ++m_At;
            return inner;
        }
        if (t[0].isDigit()) {
            ++m_At;
            bool ok = false;
            const long value = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? t.mid(2).toLong(&ok, 16)
                                                                                      : t.toLong(&ok, 10);
            // The conversion also fails for a number too large for a long, which then stays
            // unresolved.
            if (!ok)
                return std::nullopt;
            return SValue {value, true, QString()};
        }
        if (!(t[0].isLetter() || t[0] == QLatin1Char('_')))
            return std::nullopt;
        ++m_At;
        // Constants are stored without their scope, so the qualifier is dropped before the lookup.
        const QString name = t.section(QStringLiteral("::"), -1);
        if (name == QLatin1String("static_cast") && Peek() == QLatin1String("<")) {
            // Passes over the target type up to the closing angle bracket, leaving the bracketed
            // argument to the cast handling below.
            while (m_At < m_Tokens.size() && m_Tokens[m_At] != QLatin1String(">"))
                ++m_At;
            ++m_At;
        }
        if (Peek() == QLatin1String("(")) {
            // The result of an ordinary call is unknown here; only casts let their argument
            // through.
            if (!IsCast(name))
                return std::nullopt;
            ++m_At;
            std::optional<SValue> inner = Additive();
            if (!inner || Peek() != QLatin1String(")"))
                return std::nullopt;
            ++m_At;
            return inner;
        }
        if (Peek() == QLatin1String(".") || Peek() == QLatin1String("->") || Peek() == QLatin1String("["))
            return std::nullopt;
        std::optional<SValue> value = Lookup(name);
        // The name used in the expression replaces the one its definition may have brought along:
        // with A defined as B, using A reports A.
        if (value)
            value->name = name;
        return value;
    }

    std::optional<SValue> Lookup(const QString &name) const
    {
        // Constants that refer to each other would recurse without end. Beyond this depth the name
        // counts as unresolved.
        if (m_Depth > 12)
            return std::nullopt;
        // The file is part of the key because the same name can mean different constants in
        // different files.
        const QPair<QString, QString> key(name, m_File);
        const auto cached = m_Looked.constFind(key);
        if (cached != m_Looked.constEnd())
            return *cached;
        const std::optional<SValue> found = Find(name);
        // Failures are remembered too, so a name without a definition is not searched again.
        m_Looked.insert(key, found);
        return found;
    }

    std::optional<SValue> Find(const QString &name) const
    {
        const QList<SDefinition> all = m_Definitions.values(name);
        if (all.isEmpty())
            return std::nullopt;
        // The file's own, then its headers', then the one of the whole tree.
        QList<SDefinition> chosen;
        for (const SDefinition &d : all) {
            if (d.file == m_File)
                chosen << d;
        }
        // Includes are followed only when the file has no definition of its own, so a local
        // constant hides one from a header.
        if (chosen.isEmpty()) {
            const QSet<QString> reached = ReachedFrom(m_File);
            for (const SDefinition &d : all) {
                if (reached.contains(d.file))
                    chosen << d;
            }
        }
        // Beyond what the file reaches, only a name defined once in the whole tree.
        if (chosen.isEmpty() && all.size() == 1)
            chosen = all;
        std::optional<SValue> found;
        for (const SDefinition &d : chosen) {
            // Evaluated from the file of the definition, one level deeper. Definitions that do not
            // resolve exactly are ignored, and several that agree on the value count as one.
            const std::optional<SValue> value = Evaluate(d.expression, d.file, m_Depth + 1);
            if (!value || !value->exact)
                continue;
            if (found && found->value != value->value)
                return std::nullopt; // two meanings: not this check's to choose
            found = value;
        }
        return found;
    }

    QSet<QString> ReachedFrom(const QString &file) const
    {
        auto cached = m_Reached.constFind(file);
        if (cached != m_Reached.constEnd())
            return *cached;
        QSet<QString> reached;
        // A list of files still to visit. The file itself is not in the result unless an include
        // leads back to it, so ScanTables adds it separately.
        QStringList next {file};
        while (!next.isEmpty()) {
            const QString at = next.takeLast();
            for (const QString &included : m_Files.value(at).includes) {
                for (const QString &path : m_ByName.values(included)) {
                    // Visiting a path once is what ends the loop when headers include each other.
                    if (!reached.contains(path)) {
                        reached.insert(path);
                        next << path;
                    }
                }
            }
        }
        m_Reached.insert(file, reached);
        return reached;
    }

    QMap<QString, SFile> m_Files;
    QMultiHash<QString, QString> m_ByName;
    QMultiHash<QString, SDefinition> m_Definitions;
    // Filled on first use; neither cache is ever cleared, which holds because the sources do not
    // change after construction.
    mutable QHash<QString, QSet<QString>> m_Reached;
    mutable QHash<QPair<QString, QString>, std::optional<SValue>> m_Looked;
    // The state of the parse in progress: tokens, position, the file that names are looked up
    // from, and nesting depth. Evaluate saves and restores the four together.
    mutable QStringList m_Tokens;
    mutable int m_At = 0;
    mutable QString m_File;
    mutable int m_Depth = 0;
};

// A callee and the zero-based place of the argument that carries a number of this kind. Equality
// covers the three fields, and Handle uses it to keep a sink from being queued twice.
struct SSink
{
    QString callee;
    int argument;
    EKind kind;
    bool operator==(const SSink &other) const
    {
        return callee == other.callee && argument == other.argument && kind == other.kind;
    }
};

// A struct field whose value reaches a sink, to be looked for in the rows of tables.
struct SFieldSink
{
    QString field;
    EKind kind;
    // Where the field is read: its table and struct are the ones seen there.
    QString file;
    bool operator==(const SFieldSink &other) const
    {
        return field == other.field && kind == other.kind && file == other.file;
    }
};

// Follows numbers back from the places that consume them to the places that spell them. The two
// sink lists are work queues that only grow, and a single Run goes through them by index.
class SCollector
{
public:
    explicit SCollector(const SSources &sources)
        : m_Resolver(sources)
    {
    }

    std::vector<SUse> Run()
    {
        // The starting points. Sinks found later inherit their kind from the one that led to them.
        m_Sinks = {{QStringLiteral("EParamID"), 0, EKind::Parameter},
                   {QStringLiteral("static_cast<EParamID>"), 0, EKind::Parameter},
                   {QStringLiteral("ConsoleParam"), 0, EKind::Parameter},
                   {QStringLiteral("ConsoleSetParam"), 0, EKind::Parameter},
                   {QStringLiteral("TAlarm"), 0, EKind::Alarm},
                   {QStringLiteral("TControllerAlarm"), 1, EKind::Alarm}};
        // Each scan may find more to scan; copies, since the lists grow meanwhile.
        for (int done = 0; done < int(m_Sinks.size()); ++done)
            ScanCalls(SSink(m_Sinks[size_t(done)]));
        // Runs after the calls are done, since ScanCalls is what adds field sinks through Handle;
        // scanning tables adds neither kind.
        for (int done = 0; done < int(m_FieldSinks.size()); ++done)
            ScanTables(SFieldSink(m_FieldSinks[size_t(done)]));
        return m_Uses;
    }

private:
    void Record(EKind kind, const SValue &value, const QString &file, int offset, const QString &name,
                bool row = false)
    {
        // The registry names the numbers; it hands none on.
        if (QFileInfo(file).fileName() == QLatin1String("ParameterRegistry.h"))
            return;
        // The rows of a setup page's list of alarms are alarm switches; an alarm's number is
        // its switch, a parameter as well.
        const bool setup = row && file.endsWith(QLatin1String("AlarmSetup.cpp"));
        const EKind recorded = kind == EKind::Parameter && setup ? EKind::AlarmSwitch : kind;
        m_Uses.push_back({recorded, value.value, !value.exact, name, file, offset});
        // An alarm made with number 7 is therefore recorded twice at the same place, once as Alarm
        // and once as Parameter.
        if (recorded != EKind::Parameter)
            m_Uses.push_back({EKind::Parameter, value.value, !value.exact, name, file, offset});
    }

    void Handle(const SSink &sink, const QString &argument, const QString &file, int offset)
    {
        // Matches an argument that is nothing but a member access, such as "row.id" or
        // "int(row->id)", and captures the field.
        static const QRegularExpression member(QStringLiteral("^\\(?\\s*(?:\\w+\\s*\\()?\\s*[A-Za-z_]\\w*\\s*(?:\\.|->)\\s*([A-Za-z_]\\w*)\\s*\\)?\\s*\\)?$"));
        // A cast inside is a use of its own.
        static const QRegularExpression cast(QStringLiteral("^(?:EParamID\\s*[({]|static_cast\\s*<\\s*EParamID\\s*>)"));
        // Without this, ConsoleParam(EParamID(5)) would be recorded at the outer call and again at
        // the cast.
        if (sink.kind == EKind::Parameter && sink.callee != QLatin1String("EParamID") && cast.match(argument).hasMatch())
            return;
        const auto field = member.match(argument);
        if (field.hasMatch()) {
            const SFieldSink next {field.captured(1), sink.kind, file};
            if (std::find(m_FieldSinks.begin(), m_FieldSinks.end(), next) == m_FieldSinks.end())
                m_FieldSinks.push_back(next);
            return;
        }
        const std::optional<SValue> value = m_Resolver.Evaluate(argument, file);
        if (value) {
            // An inexact value is stored as an indexed use without a name, as the constant is only
            // part of the argument.
            Record(sink.kind, *value, file, offset, value->exact ? value->name : QString());
            // An inexact value goes on below, because its unresolved part may be a parameter of
            // the surrounding function.
            if (value->exact)
                return;
        }
        // A parameter of the function around it hands the number on: its callers name it.
        const SFunction *function = m_Resolver.Enclosing(file, offset);
        if (!function)
            return;
        static const QRegularExpression identifier(QStringLiteral("[A-Za-z_]\\w*"));
        for (auto m = identifier.globalMatch(argument); m.hasNext();) {
            const int index = function->parameters.indexOf(m.next().captured());
            if (index < 0)
                continue;
            // With "void Show(int id) { ConsoleParam(id); }" this queues Show, argument 0, and a
            // later Show(7) yields 7. The check for known sinks ends the chain for functions that
            // call themselves, and for the header of Show, which also looks like a call.
            const SSink next {function->name, index, sink.kind};
            if (std::find(m_Sinks.begin(), m_Sinks.end(), next) == m_Sinks.end())
                m_Sinks.push_back(next);
        }
    }

    void ScanCalls(const SSink &sink)
    {
        // The cast needs its own pattern since blanks may stand inside it. For the others the
        // look-behind rejects longer names ending in the callee, and names that follow a dot, an
        // arrow or a scope. Braces count as well as round brackets.
        const QString pattern = sink.callee == QLatin1String("static_cast<EParamID>")
            ? QStringLiteral("\\bstatic_cast\\s*<\\s*EParamID\\s*>\\s*\\(")
            : QStringLiteral("(?<![\\w:.>])(?:new\\s+)?") + QRegularExpression::escape(sink.callee) + QStringLiteral("\\s*[({]");
        const QRegularExpression call(pattern);
        for (auto file = m_Resolver.Files().cbegin(); file != m_Resolver.Files().cend(); ++file) {
            const QString &text = file->text;
            for (auto m = call.globalMatch(text); m.hasNext();) {
                const auto found = m.next();
                const int open = found.capturedEnd() - 1;
                const int close = Closing(text, open);
                if (close < 0)
                    continue;
                const QStringList arguments = SplitTop(text.mid(open + 1, close - open - 2));
                // A call with fewer arguments leaves this one to its default, and there is no
                // number to read at that place.
                if (sink.argument < arguments.size())
                    Handle(sink, arguments[sink.argument], file.key(), found.capturedStart());
            }
        }
    }

    // The rows of every table of a struct with that field: the field's place in each row.
    void ScanTables(const SFieldSink &sink)
    {
        static const QRegularExpression structure(QStringLiteral("\\bstruct\\s+([A-Za-z_]\\w*)?\\s*(?::[^{;]*)?\\{"));
        // Only the file that reads the field and the headers it reaches are searched, so an
        // unrelated struct elsewhere with a field of the same name is not mixed in.
        QSet<QString> seen = m_Resolver.Reached(sink.file);
        seen.insert(sink.file);
        for (auto file = m_Resolver.Files().cbegin(); file != m_Resolver.Files().cend(); ++file) {
            if (!seen.contains(file.key()))
                continue;
            const QString &text = file->text;
            for (auto m = structure.globalMatch(text); m.hasNext();) {
                const auto found = m.next();
                const int end = Closing(text, found.capturedEnd() - 1);
                if (end < 0)
                    continue;
                const int place = FieldPlace(text.mid(found.capturedEnd(), end - found.capturedEnd() - 1), sink.field);
                if (place < 0)
                    continue;
                const QString name = found.captured(1);
                // A struct without a name can only have its table right behind the body. A named
                // one is searched for as an array definition in each of the files seen.
                if (name.isEmpty())
                    ScanRows(sink, place, file.key(), end, true);
                else
                    for (auto other = m_Resolver.Files().cbegin(); other != m_Resolver.Files().cend(); ++other) {
                        if (!seen.contains(other.key()))
                            continue;
                        const QRegularExpression table(QStringLiteral("\\b") + name
                                                       + QStringLiteral("\\s+(?:const\\s+)?[A-Za-z_]\\w*\\s*\\[[^\\]]*\\]\\s*=?\\s*\\{"));
                        for (auto t = table.globalMatch(other->text); t.hasNext();)
                            ScanRows(sink, place, other.key(), t.next().capturedEnd() - 1, false);
                    }
            }
        }
    }

    // With afterBody, at is the offset just past the struct's closing brace and the array must
    // follow there; otherwise at is the opening brace of the table itself.
    void ScanRows(const SFieldSink &sink, int place, const QString &file, int at, bool afterBody)
    {
        const QString &text = m_Resolver.Files().constFind(file)->text;
        int open = at;
        if (afterBody) {
            static const QRegularExpression array(QStringLiteral("^\\s*[A-Za-z_]\\w*\\s*\\[[^\\]]*\\]\\s*=?\\s*\\{"));
            // Only a short stretch is copied, enough for the array's name and its opening brace.
            const auto m = array.match(text.mid(at, 200));
            if (!m.hasMatch())
                return;
            open = at + m.capturedEnd() - 1;
        }
        const int close = Closing(text, open);
        if (close < 0)
            return;
        int rowAt = open + 1;
        for (const QString &row : SplitTop(text.mid(open + 1, close - open - 2))) {
            // SplitTop returns trimmed text without positions, so each row is searched for again.
            // Starting behind the previous row gives two identical rows their own offsets.
            const int offset = text.indexOf(row, rowAt);
            rowAt = offset < 0 ? rowAt : offset + row.size();
            // Passes over the empty part after a trailing comma and entries that are not braced
            // rows.
            if (!row.startsWith(QLatin1Char('{')))
                continue;
            const QStringList fields = SplitTop(row.mid(1, row.size() - 2));
            // A row may leave out its last fields, and then it spells no number for this one.
            if (place >= fields.size())
                continue;
            const std::optional<SValue> value = m_Resolver.Evaluate(fields[place], file);
            // A row names its state, whatever the number is spelled as.
            if (value && value->exact)
                Record(sink.kind, *value, file, offset, value->name.isEmpty() ? sink.field : value->name, true);
        }
    }

    // The field's place among the struct's data members; -1 when it has none of that name.
    static int FieldPlace(const QString &body, const QString &field)
    {
        // Counts as an initializer list does: for "int id; static int n; QString name;" the name
        // is at place 1, because static members, aliases and functions take no place.
        int place = 0;
        static const QRegularExpression last(QStringLiteral("([A-Za-z_]\\w*)\\s*(?:\\[[^\\]]*\\])?\\s*(?:=.*|\\{.*\\})?$"),
                                             QRegularExpression::DotMatchesEverythingOption);
        for (QString member : body.split(QLatin1Char(';'))) {
            member = member.trimmed();
            if (member.isEmpty() || member.contains(QLatin1Char('(')) || member.startsWith(QLatin1String("static"))
                || member.startsWith(QLatin1String("using")) || member.contains(QLatin1Char('}')))
                continue;
            // An access label has no semicolon of its own, so it sticks to the front of the member
            // that follows.
            member.remove(QRegularExpression(QStringLiteral("^(?:public|private|protected)\\s*:")));
            if (last.match(member).captured(1) == field)
                return place;
            ++place;
        }
        return -1;
    }

    SResolver m_Resolver;
    std::vector<SSink> m_Sinks;
    std::vector<SFieldSink> m_FieldSinks;
    // May hold the same place more than once, for instance when two files read the same field of a
    // shared table.
    std::vector<SUse> m_Uses;
};

} // namespace

// The keys are the paths as the iterator builds them from root, and they come back as the file of
// each use. A file that cannot be opened is left out without a message.
SSources ReadTree(const QString &root)
{
    SSources sources;
    QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            sources.insert(file.fileName(), QString::fromUtf8(file.readAll()));
    }
    return sources;
}

// Keeps the first find of each place, in the order of the scan. Run returns its list by value, so
// the loop can go on after the temporary collector is gone.
std::vector<SUse> Uses(const SSources &sources)
{
    std::vector<SUse> uses;
    QSet<QString> seen;
    for (const SUse &use : SCollector(sources).Run()) {
        // The kind is part of the key, so the Alarm and Parameter entries of one alarm both
        // remain. The name is not, so the same number at the same place under another name is
        // dropped.
        const QString key = QStringLiteral("%1 %2 %3 %4").arg(int(use.kind)).arg(use.number).arg(use.file).arg(use.offset);
        if (!seen.contains(key)) {
            seen.insert(key);
            uses.push_back(use);
        }
    }
    return uses;
}

} // namespace SourceNumbers
