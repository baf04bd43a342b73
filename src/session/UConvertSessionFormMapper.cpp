#include "session/UConvertSessionFormMapper.h"

#include "log/ULog.h"
#include "session/USessionPageController.h"
#include "util/Exception.h"

namespace {
// Runs Step on every controller; the first failure is logged with the controller's class and
// replaced by Failure, so that the user sees one plain message and the log keeps the cause.
template <class Step>
void ForEachController(const std::vector<TSessionPageController *> &Controllers, const QString &Operation,
                       const QString &Failure, Step step)
{
    for (TSessionPageController *controller : Controllers) {
        try {
            step(*controller);
        } catch (const std::exception &error) {
            TLog::Global()->Error(QStringLiteral("Class: ") + controller->ClassName() + QLatin1Char('.') + Operation
                                  + QStringLiteral(", ") + QString::fromUtf8(error.what()));
            throw Exception(Failure);
        }
    }
}
} // namespace

void TConvertSessionFormMapper::AddController(TSessionPageController *Controller)
{
    FControllers.push_back(Controller);
}

void TConvertSessionFormMapper::LoadAll()
{
    ForEachController(FControllers, QStringLiteral("LoadSessionOptions"), QStringLiteral("Can not load session"),
                      [](TSessionPageController &c) { c.LoadSessionOptions(); });
}

void TConvertSessionFormMapper::SaveAll()
{
    ForEachController(FControllers, QStringLiteral("SaveSessionOptions"), QStringLiteral("Can not save session"),
                      [](TSessionPageController &c) { c.SaveSessionOptions(); });
}

bool TConvertSessionFormMapper::ValidateAll() const
{
    for (TSessionPageController *controller : FControllers) {
        if (!controller->Validate())
            return false;
    }
    return true;
}
