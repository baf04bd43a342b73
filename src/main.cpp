// Entry point of quillmoor. The application object arrives with the application core.
int main()
{
    return 0;
}
