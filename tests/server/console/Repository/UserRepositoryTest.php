<?php

declare(strict_types=1);

namespace Velmora\Console\Tests\Repository;

use PHPUnit\Framework\TestCase;
use Velmora\Console\Repository\UserRepository;
use Velmora\Console\Security\Role;
use Velmora\Console\Tests\UploadRows;

final class UserRepositoryTest extends TestCase
{
    private \PDO $db;
    private UserRepository $users;

    protected function setUp(): void
    {
        $this->db = UploadRows::connect();
        $this->db->exec("DELETE FROM vmConsoleUser WHERE Login LIKE 'test-%'");
        $this->users = new UserRepository($this->db);
    }

    public function testPasswordIsHashedAndChecked(): void
    {
        $id = $this->users->create('test-ok', '試験', 'right-password', Role::Viewer);
        $hash = $this->db->query("SELECT PasswordHash FROM vmConsoleUser WHERE UserID = $id")->fetchColumn();
        $this->assertStringNotContainsString('right-password', $hash);
        $this->assertSame($id, $this->users->verify('test-ok', 'right-password'));
        $this->assertNull($this->users->verify('test-ok', 'wrong-password'));
        $this->assertNull($this->users->verify('test-nobody', 'right-password'));
    }

    public function testFifthFailureLocksEvenTheRightPasswordOut(): void
    {
        $id = $this->users->create('test-lock', '', 'right-password', Role::Viewer);
        for ($i = 1; $i < UserRepository::MAX_FAILURES; ++$i) {
            $this->assertNull($this->users->verify('test-lock', "guess-$i"));
        }
        // four failures: not locked yet, and a success resets the count
        $this->assertSame($id, $this->users->verify('test-lock', 'right-password'));
        for ($i = 1; $i <= UserRepository::MAX_FAILURES; ++$i) {
            $this->users->verify('test-lock', "guess-$i");
        }
        $this->assertNull($this->users->verify('test-lock', 'right-password'));
        // an administrator's change lifts the lock
        $this->users->update($id, Role::Viewer, true);
        $this->assertSame($id, $this->users->verify('test-lock', 'right-password'));
    }

    public function testDisabledUserCannotSignIn(): void
    {
        $id = $this->users->create('test-off', '', 'right-password', Role::Supervisor);
        $this->users->update($id, Role::Supervisor, false);
        $this->assertNull($this->users->verify('test-off', 'right-password'));
    }
}
