// Hello, world: what any C++ program that writes a line costs to start and
// end, linked as the game is (CMakeLists.txt, maronda_ciao).
#include <iostream>

int main()
{
    std::cout << "Ciao, mondo\n";
    return 0;
}
