/*
 * Extends the base dialog factory by filling the new model's options with this creator's option
 * name and both logon pointers. The model then uses them for captions, validation and the session
 * file sections.
 */
#include "session/ULogonBatchFileCreator.h"

std::unique_ptr<TLogonBatchFileCreateModel> TLogonBatchFileCreator::CreateDialog()
{
    std::unique_ptr<TLogonBatchFileCreateModel> model = TBatchFileCreator::CreateDialog();
    TLogonBatchOptions &options = model->GetOptions();
    // An empty OptionName leaves whatever the base options already hold.
    if (!OptionName.isEmpty())
        options.OptionName = OptionName;
    options.SourceLogonOption = SourceLogonOption;
    options.DestLogonOption = DestLogonOption;
    return model;
}
