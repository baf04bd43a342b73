#include "UDefinedValuesParser.h"

#include "parse/UPcreRegex.h"

#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

const TPcreRegex &defineLine()
{
    static const TPcreRegex regex(u"DEFINE.*"_s);
    return regex;
}

const TPcreRegex &reference()
{
    static const TPcreRegex regex(uR"(&&([\d|\w]+))"_s);
    return regex;
}

// "a = 1" and "a  =  1" as "a=1", so that each pair is one word.
QString joinedAtEquals(QString text)
{
    while (text.contains(u" ="_s))
        text.replace(u" ="_s, u"="_s);
    while (text.contains(u"= "_s))
        text.replace(u"= "_s, u"="_s);
    return text;
}

} // namespace

TDefinedValuesParser::TDefinedValuesParser(QStringList *scriptLines, TAskFunction ask)
    : FScriptLines(scriptLines), FAsk(std::move(ask))
{
}

void TDefinedValuesParser::CollectDefines()
{
    FDefinitions.clear();
    if (!FScriptLines)
        return;
    for (const QString &line : *FScriptLines) {
        for (const TPcreMatch &match : defineLine().MatchAll(line)) {
            const QString define = joinedAtEquals(match.Captured(0));
            // Words split as a command line splits its arguments: blanks separate, double
            // quotes group and are dropped.
            const QStringList words = QProcess::splitCommand(define);
            for (qsizetype i = 1; i < words.size(); ++i)
                FDefinitions.add(words.at(i));
        }
    }
}

void TDefinedValuesParser::ApplyDefines()
{
    if (!FScriptLines || FDefinitions.isEmpty())
        return;
    const QString script = FScriptLines->join(u'\n');
    // Whole references only: with "a" defined, "&&ab" is another (undefined) name and stays.
    QString result;
    qsizetype copied = 0;
    for (const TPcreMatch &match : reference().MatchAll(script)) {
        const QString name = match.Captured(1);
        if (FDefinitions.indexOfName(name) < 0)
            continue;
        result += QStringView(script).mid(copied, match.CapturedStart(0) - copied);
        result += FDefinitions.value(name);
        copied = match.CapturedStart(0) + match.Captured(0).size();
    }
    result += QStringView(script).mid(copied);
    *FScriptLines = result.split(u'\n');
}

QString TDefinedValuesParser::AskValue(const QString &name) const
{
    if (!FAsk)
        return QString();
    return FAsk(u"Set Value"_s, u"Enter value for \""_s + name + u'"').value_or(QString());
}
